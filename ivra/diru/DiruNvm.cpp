#include "ivra/diru/DiruNvm.h"

#include "dvr/DvrDriveConfiguration.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/DiskUtilities.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

static QuoltTracer s_tracer("solvane_src/nvm", false);

namespace {

std::recursive_mutex& nvmMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::mutex s_folderMutex;
std::string s_folder;

enum { kNameLimit = 127 };

std::string pathOf(const char* name) {
    std::string cut(name, std::min<size_t>(std::strlen(name), kNameLimit));
    return DIRU_NvmStorageFolder() + "/" + cut;
}

// The folder that holds a name's file, "" when the name has none.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

struct Listed {
    std::string name;
    unsigned long long size;
    bool isFile;
};

// The entries of a folder ("." and ".." left out); false on a listing error.
bool listFolder(const std::string& folder, std::vector<Listed>& out) {
    ZAZ_FsStatBuffer* stat = new (std::nothrow) ZAZ_FsStatBuffer;
    if (stat == nullptr) return false;
    ZAZ_FsFindHandle listing = nullptr;
    ZAZ_FsError status = ZAZ_FsFindFirstFile((folder + "/*").c_str(), stat, &listing);
    while (status == ZAZ_FS_OK) {
        if (std::strcmp(stat->longName, ".") != 0 && std::strcmp(stat->longName, "..") != 0) {
            unsigned long long size = (static_cast<unsigned long long>(stat->sizeHigh) << 32) | stat->sizeLow;
            out.push_back({stat->longName, size, stat->type == ZAZ_FS_TYPE_FILE});
        }
        status = ZAZ_FsFindNextFile(listing, stat);
    }
    if (listing != nullptr) ZAZ_FsFindClose(listing);
    delete stat;
    return status == ZAZ_FS_OK || status == ZAZ_FS_NOT_FOUND || status == ZAZ_FS_NO_DIRECTORY;
}

class Locked {
public:
    Locked() { DIRU_NvmLock(); }
    ~Locked() { DIRU_NvmUnlock(); }
};

}  // namespace

void DIRU_NvmLock() { nvmMutex().lock(); }
void DIRU_NvmUnlock() { nvmMutex().unlock(); }

void DIRU_NvmSetStorageFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(s_folderMutex);
    s_folder = folder;
}

std::string DIRU_NvmStorageFolder() {
    {
        std::lock_guard<std::mutex> lock(s_folderMutex);
        if (!s_folder.empty()) return s_folder;
    }
    return DvrDriveConfiguration::getInstance().storagePath.charArray();
}

bool DIRU_NvmIsSafeName(const char* name) {
    if (name == nullptr || name[0] == '\0' || name[0] == '/') return false;
    size_t length = std::strlen(name);
    if (length > kNameLimit) return false;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (i < length && (c < 0x20 || c == 0x7F || c == '\\')) return false;
        if (i == length || c == '/') {
            std::string segment(name + start, i - start);
            if (segment.empty() || segment == "." || segment == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

int DIRU_NvmFileErase(const char* name) {
    if (!DIRU_NvmIsSafeName(name)) return 0;
    Locked locked;
    std::string path = pathOf(name);
    if (ZAZ_FsDeleteFile(path.c_str()) != ZAZ_FS_OK) return 0;
    std::string folder = folderOf(path);
    if (folder != DIRU_NvmStorageFolder() && DiskUtils_IsDirectoryEmpty(folder.c_str())) ZAZ_FsDeleteDirectory(folder.c_str());
    return 1;
}

int DIRU_NvmFileExists(const char* name) {
    if (!DIRU_NvmIsSafeName(name)) return 0;
    Locked locked;
    ZAZ_FsStatBuffer* stat = new (std::nothrow) ZAZ_FsStatBuffer;
    if (stat == nullptr) return 0;
    bool exists = ZAZ_FsStatFile(pathOf(name).c_str(), stat) == ZAZ_FS_OK && (stat->sizeLow != 0 || stat->sizeHigh != 0);
    delete stat;
    return exists ? 1 : 0;
}

unsigned char* DIRU_NvmFileRead(const char* name, int* size) {
    if (size != nullptr) *size = 0;
    if (!DIRU_NvmIsSafeName(name)) return nullptr;
    Locked locked;
    std::string path = pathOf(name);
    ZAZ_FsStatBuffer* stat = new (std::nothrow) ZAZ_FsStatBuffer;
    if (stat == nullptr) return nullptr;
    bool found = ZAZ_FsStatFile(path.c_str(), stat) == ZAZ_FS_OK && stat->type == ZAZ_FS_TYPE_FILE;
    uint32_t length = stat->sizeLow;
    bool fits = stat->sizeHigh == 0 && length != 0 && length <= 0x7FFFFFFF;
    delete stat;
    if (!found || !fits) return nullptr;
    unsigned char* buffer = new (std::nothrow) unsigned char[length];
    if (buffer == nullptr) return nullptr;
    ZAZ_FsHandle handle = nullptr;
    uint32_t count = 0;
    bool read = ZAZ_FsOpenFile(path.c_str(), ZAZ_FS_OPEN_READ, &handle) == ZAZ_FS_OK && handle != nullptr &&
                ZAZ_FsRead(handle, buffer, length, &count) == ZAZ_FS_OK && count == length;
    if (handle != nullptr) ZAZ_FsCloseFile(handle);
    if (!read) {
        delete[] buffer;
        return nullptr;
    }
    if (size != nullptr) *size = int(length);
    return buffer;
}

int DIRU_NvmFileWrite(const char* name, const void* data, unsigned length) {
    if (!DIRU_NvmIsSafeName(name) || (data == nullptr && length != 0)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("write refused: %s\n", name != nullptr ? name : "(null)"));
        return 0;
    }
    Locked locked;
    std::string path = pathOf(name);
    std::string folder = folderOf(path);
    if (std::strchr(name, '/') != nullptr && !DiskUtils_MakePath(folder.c_str())) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("write of %s: folder %s cannot be made\n", name, folder.c_str()));
        return 0;
    }
    ZAZ_FsHandle handle = nullptr;
    ZAZ_FsError opened = ZAZ_FsOpenFile(path.c_str(), ZAZ_FS_OPEN_TRUNCATE, &handle);
    if (opened != ZAZ_FS_OK || handle == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("write of %s: %s cannot be opened (%d)\n", name, path.c_str(), int(opened)));
        return 0;
    }
    uint32_t count = 0;
    bool written = length == 0 || (ZAZ_FsWrite(handle, data, length, &count) == ZAZ_FS_OK && count == length);
    bool closed = ZAZ_FsCloseFile(handle) == ZAZ_FS_OK;
    return written && closed ? 1 : 0;
}

int DIRU_NvmReleaseFileBuffer(unsigned char* buffer) {
    delete[] buffer;
    return 1;
}

unsigned long long DIRU_NvmSpaceUsed(const char* directory) {
    if (directory != nullptr && !DIRU_NvmIsSafeName(directory)) return 0;
    Locked locked;
    std::vector<Listed> entries;
    std::string folder = DIRU_NvmStorageFolder() + (directory != nullptr ? std::string("/") + directory : std::string());
    listFolder(folder, entries);
    unsigned long long total = 0;
    for (const Listed& entry : entries) total += entry.size;
    return total;
}

int DIRU_NvmClear(const char* directory, unsigned bytes) {
    if (directory != nullptr && !DIRU_NvmIsSafeName(directory)) return 0;
    Locked locked;
    std::string folder = DIRU_NvmStorageFolder() + (directory != nullptr ? std::string("/") + directory : std::string());
    std::vector<Listed> entries;
    if (!listFolder(folder, entries)) return 0;
    unsigned long long freed = 0;
    bool all = true;
    unsigned considered = 0;
    for (const Listed& entry : entries) {
        if (entry.size >= (1ull << 32)) continue;
        ++considered;
        if (bytes != 0 && freed >= bytes) return 1;
        std::string path = folder + "/" + entry.name;
        bool removed = entry.isFile ? ZAZ_FsDeleteFile(path.c_str()) == ZAZ_FS_OK : DiskUtils_EmptyDirectory(path.c_str(), nullptr);
        if (removed) freed += entry.size;
        all = all && removed;
    }
    if (bytes != 0 && freed >= bytes) return 1;
    return considered != 0 && all ? 1 : 0;
}

int DIRU_NvmEnumerate(const char* directory, DIRU_NvmEnumerateCallback callback, void* context) {
    if (!ZAZ_FsIsInitialised()) return 0;
    if (directory != nullptr && !DIRU_NvmIsSafeName(directory)) return 0;
    std::vector<Listed> entries;
    {
        Locked locked;
        std::string folder = DIRU_NvmStorageFolder() + (directory != nullptr ? std::string("/") + directory : std::string());
        if (!listFolder(folder, entries)) return 0;
    }
    // The call-backs run without the lock held across the listing: a visitor reads and erases.
    for (const Listed& entry : entries) {
        if (callback == nullptr || callback(entry.name.c_str(), context) == 0) break;
    }
    return 1;
}

int DIRU_NvmIsTruePersistentStorageEnabled() { return 1; }

namespace {
std::atomic<void (*)()> s_resetNotifier{nullptr};
}  // namespace

void DIRU_NvmSetStoreResetNotifier(void (*notify)()) { s_resetNotifier.store(notify); }

void DIRU_NvmNotifyStoreReset() {
    void (*notify)() = s_resetNotifier.load();
    if (notify != nullptr) notify();
}

bool clearMhegPersistentStorage() {
    Locked locked;
    std::string folder = DIRU_NvmStorageFolder() + "/ps";
    std::vector<Listed> entries;
    if (!listFolder(folder, entries)) return false;
    for (const Listed& entry : entries) {
        if (!entry.isFile) continue;
        ZAZ_FsError status = ZAZ_FsDeleteFile((folder + "/" + entry.name).c_str());
        if (status != ZAZ_FS_OK && status != ZAZ_FS_NOT_FOUND)
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s not deleted (%d)\n", entry.name.c_str(), status));
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("persistent store cleared (%u files)\n", unsigned(entries.size())));
    return true;
}
