#include "porting/system/zaz_nvram.h"

#include "porting/system/zaz_fs_copy.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#define NVRAM_ERROR(...)                                                           \
    do {                                                                           \
        ZIDAD_DebugPrintf("ZAZ_NVRAM ERROR: %d: %s() ", __LINE__, __func__);       \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                            \
    } while (0)

namespace {

const char kFolder[] = "/root/rootfs_frequent_rw";
const char kBlockPrefix[] = "/root/rootfs_frequent_rw/flash_files";
const char kDefaultSettings[] = "/root/rootfs_frequent_rw/default_settings.bin";
const unsigned kBlocks = ZAZ_NONVOLATILE_BLOCKS;
const unsigned kBlockBytes = ZAZ_NONVOLATILE_BLOCK_BYTES;

// The memory copy of every block and whether it was loaded from its file; guarded by the NVRAM
// lock. The copy belongs to the root folder it was loaded from: a process that names another root
// folder (a test of its own) finds the blocks of that folder, as a box finds its own flash.
unsigned char g_cache[kBlocks][kBlockBytes];
unsigned g_loaded[kBlocks];
std::string g_cacheRoot;

// The NVRAM lock (a semaphore of count 1, not re-entrant) and the guard of its creation.
ZIDAD_Semaphore g_lock = nullptr;
std::mutex g_creation;
bool g_cacheFilled = false;

// Counters and the power-cut simulation; guarded by the NVRAM lock.
ZAZ_NonVolatileCounters g_counters;
long g_powerBudget = -1;
bool g_powerFailed = false;
bool g_syncEnabled = true;

// Creates the lock and fills the cache the first time any operation needs them.
void ensureReady() {
    std::lock_guard<std::mutex> guard(g_creation);
    if (g_lock == nullptr) g_lock = ZIDAD_SemaphoreCreate(1);
    if (!g_cacheFilled) {
        memset(g_cache, 0xFF, sizeof g_cache);
        memset(g_loaded, 0, sizeof g_loaded);
        g_cacheFilled = true;
    }
}

class NvramLock {
public:
    NvramLock() {
        ensureReady();
        ZIDAD_SemaphoreWait(g_lock);
        std::string root = quoltRootFolder();
        if (root != g_cacheRoot) {
            memset(g_cache, 0xFF, sizeof g_cache);
            memset(g_loaded, 0, sizeof g_loaded);
            g_cacheRoot = root;
        }
    }
    ~NvramLock() { ZIDAD_SemaphoreSignal(g_lock); }
};

std::string blockPath(unsigned block) {
    char name[sizeof kBlockPrefix + 16];
    snprintf(name, sizeof name, "%s%d.bin", kBlockPrefix, static_cast<int>(block));
    return quoltRootPath(name);
}

// Creates the flash folder (and the folders above it inside the root folder) when missing.
void ensureFolder() {
    std::string folder = quoltRootPath(kFolder);
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            std::string part = folder.substr(0, i);
            mkdir(part.c_str(), 0755);
        }
    }
}

bool syncDescriptor(int fd) {
    if (!g_syncEnabled) return true;
    ++g_counters.syncs;
    return fsync(fd) == 0;
}

void syncFolder() {
    int dir = open(quoltRootPath(kFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    syncDescriptor(dir);
    close(dir);
}

// How many of the bytes of a write the simulated power still lets through; marks the power
// failed when that is not all of them.
unsigned powerAllows(unsigned length) {
    if (g_powerFailed) return 0;
    if (g_powerBudget < 0) return length;
    unsigned long words = (length + 3u) / 4u;
    if (words <= static_cast<unsigned long>(g_powerBudget)) {
        g_powerBudget -= static_cast<long>(words);
        return length;
    }
    unsigned allowed = static_cast<unsigned>(g_powerBudget) * 4u;
    g_powerBudget = 0;
    g_powerFailed = true;
    return allowed < length ? allowed : length;
}

bool writeAll(int fd, const unsigned char* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

long readAll(int fd, unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool validBlock(ZAZ_NonVolatileHandle device, unsigned block) { return device == nullptr && block < kBlocks; }

bool validRange(ZAZ_NonVolatileHandle device, unsigned block, unsigned offset, unsigned length, const void* bytes) {
    return validBlock(device, block) && offset < kBlockBytes && length > 0 &&
           static_cast<unsigned long>(offset) + length <= kBlockBytes && bytes != nullptr;
}

// Erases a block with the NVRAM lock held: an erased file is prepared beside the block file,
// synced and renamed over it, then the folder is synced. The cached copy becomes 0xFF only
// when the file was replaced; the loaded flag stays as it was.
bool eraseLocked(unsigned block) {
    if (powerAllows(4) != 4) return false;
    ensureFolder();
    std::string path = blockPath(block);
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        NVRAM_ERROR("cannot create the erased copy of block %u\n", block);
        return false;
    }
    static unsigned char erased[kBlockBytes];
    static bool erasedFilled = false;
    if (!erasedFilled) {
        memset(erased, 0xFF, sizeof erased);
        erasedFilled = true;
    }
    bool ok = fchmod(fd, 0644) == 0 && writeAll(fd, erased, kBlockBytes, 0) && syncDescriptor(fd);
    if (close(fd) != 0) ok = false;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        NVRAM_ERROR("erasing block %u failed\n", block);
        return false;
    }
    syncFolder();
    memset(g_cache[block], 0xFF, kBlockBytes);
    ++g_counters.erases;
    return true;
}

// Opens a block file, creating it erased when it does not exist.
int openBlock(unsigned block, int flags) {
    std::string path = blockPath(block);
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    if (!eraseLocked(block)) return -1;
    return open(path.c_str(), flags | O_CLOEXEC);
}

// Loads a block from its file into the cache with the lock held. A file cut short keeps the
// bytes it has; the rest of the block is erased, in memory and in the file.
bool loadLocked(unsigned block) {
    int fd = openBlock(block, O_RDWR);
    if (fd < 0) {
        NVRAM_ERROR("cannot open block %u\n", block);
        return false;
    }
    long got = readAll(fd, g_cache[block], kBlockBytes);
    bool ok = got >= 0;
    if (ok && static_cast<unsigned long>(got) < kBlockBytes) {
        NVRAM_ERROR("block %u holds %ld bytes only; the rest is taken as erased\n", block, got);
        unsigned missing = kBlockBytes - static_cast<unsigned>(got);
        memset(g_cache[block] + got, 0xFF, missing);
        ok = powerAllows(missing) == missing && writeAll(fd, g_cache[block] + got, missing, got) &&
             syncDescriptor(fd);
    }
    close(fd);
    if (!ok) {
        NVRAM_ERROR("block %u cannot be read\n", block);
        return false;
    }
    g_loaded[block] = 1;
    return true;
}

}  // namespace

void ICENVRAM_Init(void) {
    ensureReady();
    NvramLock lock;
    memset(g_cache, 0xFF, sizeof g_cache);
    memset(g_loaded, 0, sizeof g_loaded);
}

unsigned int ZAZ_NonVolatileNumberOfBlocks(ZAZ_NonVolatileHandle device) { return device == nullptr ? kBlocks : 0; }

unsigned int ZAZ_NonVolatileNumberOfBytes(ZAZ_NonVolatileHandle device, unsigned int block) {
    return validBlock(device, block) ? kBlockBytes : 0;
}

unsigned int ZAZ_NonVolatileTechnology(ZAZ_NonVolatileHandle device, unsigned int block) {
    return validBlock(device, block) ? ZAZ_NONVOLATILE_TECHNOLOGY_FLASH : 0;
}

int ZAZ_NonVolatileErase(ZAZ_NonVolatileHandle device, unsigned int block) {
    if (!validBlock(device, block)) return 0;
    NvramLock lock;
    return eraseLocked(block) ? 1 : 0;
}

int ZAZ_NonVolatileRead(ZAZ_NonVolatileHandle device, unsigned int block, unsigned int offset, unsigned int length,
                        void* destination) {
    if (!validRange(device, block, offset, length, destination)) return 0;
    NvramLock lock;
    if (!g_loaded[block] && !loadLocked(block)) return 0;
    memcpy(destination, g_cache[block] + offset, length);
    return 1;
}

int ZAZ_NonVolatileWrite(ZAZ_NonVolatileHandle device, unsigned int block, unsigned int offset, unsigned int length,
                         const void* source) {
    if (!validRange(device, block, offset, length, source)) return 0;
    NvramLock lock;
    if (g_powerFailed) return 0;
    int fd = openBlock(block, O_RDWR);
    if (fd < 0) {
        NVRAM_ERROR("cannot open block %u\n", block);
        return 0;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(source);
    unsigned allowed = powerAllows(length);
    bool ok = writeAll(fd, bytes, allowed, offset) && allowed == length && syncDescriptor(fd);
    if (close(fd) != 0) ok = false;
    if (!ok) {
        // The file may hold all, part or none of the bytes: forget the memory copy so that the
        // next read shows what the file holds.
        g_loaded[block] = 0;
        if (!g_powerFailed) NVRAM_ERROR("writing %u bytes at %u of block %u failed\n", length, offset, block);
        return 0;
    }
    memcpy(g_cache[block] + offset, bytes, length);
    ++g_counters.writes;
    g_counters.wordsWritten += (length + 3u) / 4u;
    return 1;
}

int ZAZ_NonVolatileUnsafePermitted(ZAZ_NonVolatileHandle device) { return 0; }

int ZAZ_NonVolatileLoad(ZAZ_NonVolatileHandle device) {
    if (device != nullptr) return 1;
    unsigned long total = 0;
    for (unsigned b = 0; b < kBlocks; ++b) total += ZAZ_NonVolatileNumberOfBytes(device, b);
    unsigned char* buffer = new (std::nothrow) unsigned char[total];
    if (buffer == nullptr) return 0;
    int result = 1;
    ZAZ_FsError read = copyFileToMemory(buffer, static_cast<unsigned>(total), 0, kDefaultSettings);
    if (read != ZAZ_FS_OK) {
        // A missing or short default-settings file would leave the blocks half loaded.
        NVRAM_ERROR("the default settings cannot be read whole (%d)\n", static_cast<int>(read));
        result = 0;
    }
    unsigned long offset = 0;
    for (unsigned b = 0; result == 1 && b < kBlocks; ++b) {
        unsigned bytes = ZAZ_NonVolatileNumberOfBytes(device, b);
        if (!ZAZ_NonVolatileErase(device, b) || !ZAZ_NonVolatileWrite(device, b, 0, bytes, buffer + offset)) result = 0;
        offset += bytes;
    }
    delete[] buffer;
    return result;
}

int ZAZ_NonVolatileStore(ZAZ_NonVolatileHandle device) {
    if (device != nullptr) return 1;
    unsigned long total = 0;
    for (unsigned b = 0; b < kBlocks; ++b) total += ZAZ_NonVolatileNumberOfBytes(device, b);
    unsigned char* buffer = new (std::nothrow) unsigned char[total];
    if (buffer == nullptr) return 0;
    int result = 1;
    unsigned long offset = 0;
    for (unsigned b = 0; result == 1 && b < kBlocks; ++b) {
        unsigned bytes = ZAZ_NonVolatileNumberOfBytes(device, b);
        if (!ZAZ_NonVolatileRead(device, b, 0, bytes, buffer + offset)) result = 0;
        offset += bytes;
    }
    if (result == 1 && copyMemoryToFile(buffer, static_cast<unsigned>(total), 0, kDefaultSettings) == ZAZ_FS_FAILURE)
        result = 0;
    delete[] buffer;
    return result;
}

int ZAZ_NonVolatileBackup(void) { return 0; }
int ZAZ_NonVolatileRestoreToBackup(void) { return 0; }
int ZAZ_NonVolatileRevertBackup(void) { return 0; }

void ZAZ_NonVolatileFlashBlockFileName(unsigned int block, char* buffer, unsigned int bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return;
    std::string path = blockPath(block);
    snprintf(buffer, bufferSize, "%s", path.c_str());
}

int ZAZ_GetReceiverIdentifierCount(void) { return 0; }
int ZAZ_GetReceiverIdentifierLength(void) { return 0; }
int ZAZ_GetReceiverIdentifier(void) { return 0; }

void ZAZ_NonVolatileGetCounters(ZAZ_NonVolatileCounters* counters) {
    if (counters == nullptr) return;
    NvramLock lock;
    *counters = g_counters;
}

void ZAZ_NonVolatileResetCounters(void) {
    NvramLock lock;
    memset(&g_counters, 0, sizeof g_counters);
}

void ZAZ_NonVolatileTestSetPowerBudget(long words) {
    NvramLock lock;
    g_powerBudget = words < 0 ? -1 : words;
    g_powerFailed = false;
}

int ZAZ_NonVolatileTestPowerFailed(void) {
    NvramLock lock;
    return g_powerFailed ? 1 : 0;
}

void ZAZ_NonVolatileTestSetSync(int enabled) {
    NvramLock lock;
    g_syncEnabled = enabled != 0;
}
