#include "porting/system/ZazDiskFileOperations.h"

#include "porting/system/zaz_filesystem.h"
#include "utilities/DiskUtilities.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

void fill(const ZAZ_FsStatBuffer& info, DiskFileStatus* entry) {
    entry->isDirectory = info.type == ZAZ_FS_TYPE_DIRECTORY;
    entry->isFile = info.type == ZAZ_FS_TYPE_FILE;
    entry->size = (static_cast<uint64_t>(info.sizeHigh) << 32) | info.sizeLow;
    strncpy(entry->name, info.shortName, sizeof entry->name - 1);
    entry->name[sizeof entry->name - 1] = '\0';
}

}  // namespace

int ZazDiskFileOperations::status(const char* path, DiskFileStatus* entry) {
    std::unique_ptr<ZAZ_FsStatBuffer> info(new (std::nothrow) ZAZ_FsStatBuffer);
    if (!info) return ZAZ_FS_OUT_OF_MEMORY;
    int result = ZAZ_FsStatFile(path, info.get());
    if (result == ZAZ_FS_OK && entry != nullptr) fill(*info, entry);
    return result;
}

int ZazDiskFileOperations::createDirectory(const char* path) { return ZAZ_FsCreateDirectory(path); }

int ZazDiskFileOperations::deleteFile(const char* path) { return ZAZ_FsDeleteFile(path); }

int ZazDiskFileOperations::deleteDirectory(const char* path) { return ZAZ_FsDeleteDirectory(path); }

int ZazDiskFileOperations::findFirst(const char* pattern, DiskFileStatus* entry, void** listing) {
    std::unique_ptr<ZAZ_FsStatBuffer> info(new (std::nothrow) ZAZ_FsStatBuffer);
    if (!info) return ZAZ_FS_OUT_OF_MEMORY;
    ZAZ_FsFindHandle handle = nullptr;
    int result = ZAZ_FsFindFirstFile(pattern, info.get(), &handle);
    if (result == ZAZ_FS_OK && entry != nullptr) fill(*info, entry);
    if (listing != nullptr) *listing = handle;
    return result;
}

int ZazDiskFileOperations::findNext(void* listing, DiskFileStatus* entry) {
    std::unique_ptr<ZAZ_FsStatBuffer> info(new (std::nothrow) ZAZ_FsStatBuffer);
    if (!info) return ZAZ_FS_OUT_OF_MEMORY;
    int result = ZAZ_FsFindNextFile(static_cast<ZAZ_FsFindHandle>(listing), info.get());
    if (result == ZAZ_FS_OK && entry != nullptr) fill(*info, entry);
    return result;
}

void ZazDiskFileOperations::findClose(void* listing) { ZAZ_FsFindClose(static_cast<ZAZ_FsFindHandle>(listing)); }

void zaz_install_disk_file_operations(void) {
    static ZazDiskFileOperations* operations = new ZazDiskFileOperations;
    DiskUtils_SetFileOperations(operations);
}
