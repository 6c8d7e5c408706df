// The DVR module's work on the files of recordings: removal, the search for recordings,
// housekeeping of a partition, export of ".rec" files, the metadata blocks, the write-speed test
// and the file system type of the recording drive.
#include "platform/kernel/plat_block.h"
#include "porting/media/dorevo_lock.h"
#include "porting/media/dorevo_private.h"

#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_fs_copy.h"
#include "utilities/os/quolt_root.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const uint32_t kSpeedBlock = 4096;
const unsigned kSpeedWrites = 100;

// A name files can be made from: not empty, no folder in it, not "." or "..".
bool plainName(const char* name) {
    if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr) return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Whether a file of the recordings folder belongs to the recording: its name, or its name then
// "." or "_".
bool belongsTo(const char* entry, const char* name) {
    size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) != 0) return false;
    return entry[length] == '\0' || entry[length] == '.' || entry[length] == '_';
}

// Removes a file, a link (never what it points to) or a folder with everything in it.
void removeTree(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        DIR* folder = opendir(path.c_str());
        if (folder != nullptr) {
            std::vector<std::string> names;
            while (struct dirent* entry = readdir(folder)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
            }
            closedir(folder);
            for (const std::string& name : names) removeTree(path + "/" + name);
        }
        plat_rmdir(path.c_str());
    } else {
        plat_unlink(path.c_str());
    }
}

// The entries of the recordings folder that belong to the name; false when the folder cannot be
// read.
bool filesOf(const std::string& folder, const char* name, std::vector<std::string>* found) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return errno == ENOENT;
    while (struct dirent* entry = readdir(dir)) {
        if (belongsTo(entry->d_name, name)) found->push_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

// The descriptor of a found file: its name up to the first ".".
void describe(const ZAZ_FsStatBuffer& info, DOREVO_RecordingDescriptor* descriptor) {
    DorevoModule& m = dorevo_module();
    std::memset(descriptor, 0, sizeof *descriptor);
    descriptor->driveNumber = m.driveNumber;
    descriptor->partition = m.partition;
    size_t length = std::strcspn(info.longName, ".");
    if (length > DOREVO_NAME_MAX) length = DOREVO_NAME_MAX;
    std::memcpy(descriptor->name, info.longName, length);
}

// "<platform path of the descriptor's recording>_rec_id_<n>.dvlinfo", with the descriptor's own
// drive and partition.
bool dvlPath(const DOREVO_RecordingDescriptor* descriptor, int number, char* path) {
    if (descriptor == nullptr) return false;
    char name[DOREVO_NAME_SIZE];
    std::memcpy(name, descriptor->name, sizeof name);
    name[DOREVO_NAME_SIZE - 1] = '\0';
    if (!plainName(name)) return false;
    char spec[300];
    {
        DorevoLock hold;
        std::snprintf(spec, sizeof spec, "%d,%c:/%s/%s", descriptor->driveNumber, descriptor->partition, dorevo_module().folder, name);
    }
    char platform[ZAZ_FS_PATH_SIZE];
    if (ZAZ_FsFilespecToPlatformPath(spec, platform) != ZAZ_FS_OK) return false;
    // The copy functions take the box's path and put the root folder in front themselves.
    std::string root = quoltRootFolder();
    const char* boxPath = platform;
    if (!root.empty() && std::strncmp(platform, root.c_str(), root.size()) == 0 && platform[root.size()] == '/') {
        boxPath = platform + root.size();
    }
    return std::snprintf(path, ZAZ_FS_PATH_SIZE, "%s_rec_id_%d.dvlinfo", boxPath, number) < ZAZ_FS_PATH_SIZE;
}

bool exportSpec(const DOREVO_RecordingDescriptor* descriptor, char* spec, unsigned size) {
    if (descriptor == nullptr) return false;
    char name[DOREVO_NAME_SIZE];
    std::memcpy(name, descriptor->name, sizeof name);
    name[DOREVO_NAME_SIZE - 1] = '\0';
    if (!plainName(name)) return false;
    dorevo_file_spec(name, ".rec", spec, size);
    return true;
}

}  // namespace

bool dorevo_delete_files(const char* name) {
    if (!plainName(name) || std::strlen(name) > DOREVO_NAME_MAX) return false;
    char spec[300];
    {
        DorevoLock hold;
        DorevoModule& m = dorevo_module();
        std::snprintf(spec, sizeof spec, "%d,%c:/%s", m.driveNumber, m.partition, m.folder);
    }
    char folder[ZAZ_FS_PATH_SIZE];
    if (ZAZ_FsFilespecToPlatformPath(spec, folder) != ZAZ_FS_OK) return false;
    std::vector<std::string> found;
    if (!filesOf(folder, name, &found)) return false;
    for (const std::string& entry : found) removeTree(std::string(folder) + "/" + entry);
    found.clear();
    return filesOf(folder, name, &found) && found.empty();
}

bool DOREVO_DeleteRecording(DOREVO_RecordingDescriptor descriptor) {
    descriptor.name[DOREVO_NAME_SIZE - 1] = '\0';
    return dorevo_delete_files(descriptor.name);
}

DOREVO_FindHandle DOREVO_FindFirstRecording(DOREVO_RecordingDescriptor* descriptor) {
    if (descriptor == nullptr) return nullptr;
    char pattern[300];
    dorevo_file_spec("*.ifo", nullptr, pattern, sizeof pattern);
    ZAZ_FsStatBuffer info;
    ZAZ_FsFindHandle handle = nullptr;
    DorevoLock hold;
    dorevo_module().searchExhausted = false;
    if (ZAZ_FsFindFirstFile(pattern, &info, &handle) != ZAZ_FS_OK) return nullptr;
    describe(info, descriptor);
    return handle;
}

bool DOREVO_FindNextRecording(DOREVO_FindHandle handle, DOREVO_RecordingDescriptor* descriptor) {
    if (handle == nullptr || descriptor == nullptr) return false;
    DorevoLock hold;
    if (dorevo_module().searchExhausted) return false;
    ZAZ_FsStatBuffer info;
    if (ZAZ_FsFindNextFile(handle, &info) != ZAZ_FS_OK) {
        dorevo_module().searchExhausted = true;
        return false;
    }
    describe(info, descriptor);
    return true;
}

bool DOREVO_FindClose(DOREVO_FindHandle handle) { return handle != nullptr && ZAZ_FsFindClose(handle) == ZAZ_FS_OK; }

bool DOREVO_PerformPartitionHousekeep(uint8_t driveNumber, char partition) {
    char pattern[300];
    {
        DorevoLock hold;
        std::snprintf(pattern, sizeof pattern, "%d,%c:/%s/*.rec.nav", driveNumber, partition, dorevo_module().folder);
    }
    ZAZ_FsStatBuffer info;
    ZAZ_FsFindHandle search = nullptr;
    if (ZAZ_FsFindFirstFile(pattern, &info, &search) != ZAZ_FS_OK) return true;
    std::vector<DOREVO_RecordingDescriptor> found;
    do {
        DOREVO_RecordingDescriptor descriptor;
        describe(info, &descriptor);
        found.push_back(descriptor);
    } while (ZAZ_FsFindNextFile(search, &info) == ZAZ_FS_OK);
    ZAZ_FsFindClose(search);
    for (const DOREVO_RecordingDescriptor& descriptor : found) {
        DOREVO_RecordingInfo recording;
        if (!DOREVO_GetRecordingInfo(descriptor, &recording)) DOREVO_DeleteRecording(descriptor);
    }
    return true;
}

ZAZ_FsHandle DOREVO_ExportStart(const DOREVO_RecordingDescriptor* descriptor) {
    char spec[300];
    if (!exportSpec(descriptor, spec, sizeof spec)) return nullptr;
    ZAZ_FsStatBuffer info;
    if (ZAZ_FsStatFile(spec, &info) != ZAZ_FS_OK) return nullptr;
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(spec, ZAZ_FS_OPEN_READ, &file) != ZAZ_FS_OK) return nullptr;
    return file;
}

int DOREVO_ExportGetData(ZAZ_FsHandle handle, void* buffer, uint32_t size) {
    if (handle == nullptr) return -1;
    uint32_t count = 0;
    ZAZ_FsError result = ZAZ_FsRead(handle, buffer, size, &count);
    if (result == ZAZ_FS_OK) return static_cast<int>(count);
    // The last piece of the file reads short: its bytes are given, and 0 only once none is left.
    if (result == ZAZ_FS_END_OF_FILE) return static_cast<int>(count);
    return -1;
}

void DOREVO_ExportClose(ZAZ_FsHandle handle) {
    if (handle != nullptr) ZAZ_FsCloseFile(handle);
}

bool DOREVO_ExportGetSize(const DOREVO_RecordingDescriptor* descriptor, uint32_t size[2], uint32_t* second) {
    char spec[300];
    if (size == nullptr || !exportSpec(descriptor, spec, sizeof spec)) return false;
    ZAZ_FsStatBuffer info;
    if (ZAZ_FsStatFile(spec, &info) != ZAZ_FS_OK) return false;
    size[0] = info.sizeHigh;
    size[1] = info.sizeLow;
    if (second != nullptr) *second = 0;
    return true;
}

bool DOREVO_WriteDvlMetaData(const DOREVO_RecordingDescriptor* descriptor, void*, int number, const void* data, uint32_t length) {
    char path[ZAZ_FS_PATH_SIZE];
    if (!dvlPath(descriptor, number, path)) return false;
    return copyMemoryToFile(data, length, 0, path) == ZAZ_FS_OK;
}

bool DOREVO_ReadDvlMetaData(const DOREVO_RecordingDescriptor* descriptor, void*, int number, void* buffer, uint32_t size) {
    char path[ZAZ_FS_PATH_SIZE];
    if (!dvlPath(descriptor, number, path)) return false;
    return copyFileToMemory(buffer, size, 0, path) == ZAZ_FS_OK;
}

int DOREVO_PartitionFormatType() {
    uint8_t drive;
    {
        DorevoLock hold;
        drive = dorevo_module().driveNumber;
    }
    switch (getUsbFS(drive)) {
    case FS_VFAT: return 1;
    case FS_NTFS: return 2;
    default: return 0;
    }
}

int dorevo_TestUSBSpeed() {
    uint8_t block[kSpeedBlock];
    for (uint32_t i = 0; i < kSpeedBlock; ++i) block[i] = static_cast<uint8_t>(i % 10);
    char spec[64];
    {
        DorevoLock hold;
        std::snprintf(spec, sizeof spec, "%d,%c:/speed_test.txt", dorevo_module().driveNumber, dorevo_module().partition);
    }
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(spec, ZAZ_FS_OPEN_TRUNCATE, &file) != ZAZ_FS_OK) return -1;
    ZIDAD_Time_t start = ZIDAD_Time();
    for (unsigned i = 0; i < kSpeedWrites; ++i) {
        uint32_t count = 0;
        if (ZAZ_FsWrite(file, block, sizeof block, &count) != ZAZ_FS_OK || count != sizeof block) {
            ZAZ_FsCloseFile(file);
            ZAZ_FsDeleteFile(spec);
            return -1;
        }
    }
    uint32_t elapsed = ZIDAD_TimeSubtract(ZIDAD_Time(), start);
    ZAZ_FsCloseFile(file);
    ZAZ_FsDeleteFile(spec);
    return dorevo_write_speed(elapsed);
}

int dorevo_write_speed(uint32_t elapsedMs) {
    // A write faster than the clock's millisecond counts as 1 ms.
    if (elapsedMs == 0) elapsedMs = 1;
    return static_cast<int>((3276800000ull / elapsedMs) / 8192);
}

int DOREVO_USBSpeedTest() {
    int sum = 0;
    for (int i = 0; i < 5; ++i) sum += dorevo_TestUSBSpeed();
    return sum < 4005 ? 800 : 2800;
}
