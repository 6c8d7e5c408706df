/*
 * Turns drive specifications such as "0,a:/dir/file" into platform paths and runs file, directory,
 * search and copy operations on them over POSIX calls. translate() is the gate: it picks the
 * drive's folder and refuses a drive path that leaves it, and the operations then act on the path
 * it yields. An open file is a heap record with a descriptor, a mutex and a 64-bit position,
 * living from an open call to ZAZ_FsCloseFile; a search lives from ZAZ_FsFindFirstFile to
 * ZAZ_FsFindClose. Opening, reading and writing need the initialised flag set first. A test
 * countdown can make writes, deletions and renames fail from a chosen call on.
 */
#include "porting/system/zaz_filesystem.h"

#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_fs_beneath.h"
#include "porting/system/zaz_system_command.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <new>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// One open file. newHandle() creates it and ZAZ_FsCloseFile destroys it. The mutex keeps the
// descriptor's kernel offset and the stored position in step when several threads use the same
// handle.
struct ZAZ_FsHandleRecord {
    char path[ZAZ_FS_PATH_SIZE];
    ZIDAD_Mutex mutex;
    int fd;
    // The position is held in the two halves that ZAZ_FsReadTell hands out; position() and
    // setPosition() join and split them. Position 0x123456789 is stored as high 1 and low
    // 0x23456789.
    uint32_t positionLow;
    uint32_t positionHigh;
    unsigned writeDelayMs;  // a slow medium's pause after each write (the simulated drive's switch)
};

// One running search. glob() fills the match list once, so files created later do not show up, and
// index is the match reported last. The list and the record have separate storage, so both must be
// released at the end.
struct ZAZ_FsFindRecord {
    glob_t matches;
    size_t index;
    std::string folder;  // the drive's folder; matches through a link out of it are left out
};

// Has no leading slash because ZAZ_FsConvertFileSpecToPlatformPath puts the root folder, slash
// included, in front of it.
const char ZAZ_PRESET_SERVICE_LIST[] = "rootfs_rarely_rw/preset/quolt_preset_services.sdx";

namespace {

// Read without a lock by the calls below, hence atomic. It starts false, so file operations are
// refused until zaz_fs_set_initialised(true).
std::atomic<bool> g_initialised{false};
// Tests: called between the check of a drive path and its open.
std::atomic<void (*)(const char*)> g_checkedHook{nullptr};

uint64_t position(const ZAZ_FsHandleRecord* handle) {
    // The high half is widened before the shift; shifting a 32-bit value by 32 bits is undefined
    // in C++.
    return (static_cast<uint64_t>(handle->positionHigh) << 32) | handle->positionLow;
}

void setPosition(ZAZ_FsHandleRecord* handle, uint64_t value) {
    handle->positionLow = static_cast<uint32_t>(value);
    handle->positionHigh = static_cast<uint32_t>(value >> 32);
}

bool copyPath(const std::string& text, char* out) {
    // The comparison is >= because the terminator needs a place too: the longest accepted text has
    // ZAZ_FS_PATH_SIZE - 1 characters. A refused text leaves the output untouched.
    if (text.size() >= ZAZ_FS_PATH_SIZE) return false;
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// "<drive>,<letter>:": the drive number and the letter, and where the text after the colon starts.
bool parseDrive(const char* specification, unsigned* drive, char* letter, const char** rest) {
    const char* p = specification;
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    unsigned long number = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        number = number * 10 + static_cast<unsigned long>(*p - '0');
        // Tested after each digit, so a long run of digits cannot overflow: the largest value ever
        // formed is 255 * 10 + 9 = 2559, and that is refused at once.
        if (number > 255) return false;
        ++p;
    }
    // The order of the tests matters: each one runs only if the characters before it exist, so a
    // text ending early, such as "0,", is never read past its terminator. The outputs are written
    // only after the whole prefix has matched.
    if (p[0] != ',' || p[1] == '\0' || p[2] != ':') return false;
    *drive = static_cast<unsigned>(number);
    *letter = static_cast<char>(tolower(static_cast<unsigned char>(p[1])));
    *rest = p + 3;
    return true;
}

// How the last name of a specification is taken where it is a link: followed (opens, status
// queries, copies) or as it is (removals, renames, new directories).
enum LastName { FOLLOW_LAST, KEEP_LAST };

// Translates a specification (spec2name): 0 and the platform path, or a result code. The path
// of a drive specification must stay inside the drive's folder, links along it included: one
// that leads out is refused like a "..". *folder, when given, receives that folder (empty for a
// platform path).
ZAZ_FsError translate(const char* specification, char* out, LastName last = FOLLOW_LAST, std::string* folder = nullptr) {
    // Cleared before any return, because callers take an empty folder to mean a platform path and
    // choose the way of opening and the match filter by it.
    if (folder != nullptr) folder->clear();
    if (specification == nullptr || out == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    unsigned drive = 0;
    char letter = 0;
    const char* rest = nullptr;
    if (!parseDrive(specification, &drive, &letter, &rest)) {
        // Text without a drive prefix is already a platform path and is passed on as it stands;
        // the only thing that can fail is its length.
        return copyPath(specification, out) ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
    }
    // With a fixed disk, "0,b:/rec/x" gives the path "/rec/x", the node "sda" and the partition
    // "sda2", so the result is the /mnt folder followed by "/sda2/rec/x". A specification with no
    // slash at all names no place on the drive.
    const char* path = strchr(specification, '/');
    if (path == nullptr) return ZAZ_FS_NO_DIRECTORY;
    // This test looks at the text alone and catches ".."; links need the file system and are
    // tested below, once the drive's folder is known.
    if (!zaz_fs_path_stays_inside(path)) return ZAZ_FS_BAD_ARGUMENT;

    std::string base;
    // Drive 0 means the fixed disk only when there is one. Without it drive 0 is the first
    // removable slot, so the same specification can lead to different media on different boxes.
    if (ZAZ_FsNumberOfPhysicalDrives() == 0 || drive != 0) {
        // A removable drive: its slot's mount point. A slot without a drive has no folder, and
        // its files are nowhere (never at the top of the file system).
        if (drive >= ZAZ_REMOVABLE_SLOTS || getUsbConnected(static_cast<uint8_t>(drive)) != 1) {
            return ZAZ_FS_NO_DIRECTORY;
        }
        base = zaz_copy_slot_mount_point(static_cast<uint8_t>(drive));
        if (base.empty()) return ZAZ_FS_NO_DIRECTORY;
    } else if (letter == 'c') {
        // Letter c of the fixed disk is no partition: it stands for the folder that holds the
        // partitions' mount points.
        base = quoltRootPath("/mnt");
    } else {
        char node[8];
        getDiscNode(0, node);
        char partition[16];
        // Partition numbers count from 1, so a gives 1 and b gives 2.
        snprintf(partition, sizeof partition, "%s%d", node, letter - 'a' + 1);
        base = quoltRootPath("/mnt") + "/" + partition;
    }
    // Callers that remove or rename pass KEEP_LAST, so that a link as the last name is judged by
    // where the link itself lies and not by its target.
    if (!zaz_fs_stays_beneath(base.c_str(), path, last == FOLLOW_LAST)) return ZAZ_FS_BAD_ARGUMENT;
    if (folder != nullptr) *folder = base;
    return copyPath(base + path, out) ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

// Whether a match of a search below a drive's folder stays inside it (always for a platform path).
bool matchInside(const std::string& folder, const char* match, LastName last) {
    // The match must begin with the folder; what follows is then tested for links just as
    // translate() tests a path. This is needed again for each match because a wildcard can expand
    // to a link that the pattern's text did not show.
    if (folder.empty()) return true;
    if (strncmp(match, folder.c_str(), folder.size()) != 0) return false;
    return zaz_fs_stays_beneath(folder.c_str(), match + folder.size(), last == FOLLOW_LAST);
}

int openFlags(int mode, bool createAll) {
    // O_SYNC makes each write wait until the data has reached the device. O_CLOEXEC keeps the
    // descriptors out of external tools started while a file is open.
    int flags = O_SYNC | O_CLOEXEC;
    switch (mode) {
        case ZAZ_FS_OPEN_READ: return flags | O_RDONLY;
        case ZAZ_FS_OPEN_WRITE: return flags | O_WRONLY | (createAll ? O_CREAT : 0);
        case ZAZ_FS_OPEN_READ_WRITE: return flags | O_RDWR | (createAll ? O_CREAT : 0);
        case ZAZ_FS_OPEN_TRUNCATE: return flags | O_RDWR | O_CREAT | O_TRUNC;
        // Both open functions refuse modes outside 0 to ZAZ_FS_OPEN_APPEND beforehand, so this
        // branch stands for append. Truncating creates a missing file whatever createAll says;
        // reading never does.
        default: return flags | O_RDWR | O_APPEND | (createAll ? O_CREAT : 0);
    }
}

// Takes over the descriptor only on success. On null the caller still owns it and must close it,
// as both open functions do.
ZAZ_FsHandleRecord* newHandle(const char* path, int fd) {
    ZAZ_FsHandleRecord* handle = new (std::nothrow) ZAZ_FsHandleRecord;
    if (handle == nullptr) return nullptr;
    handle->mutex = ZIDAD_MutexCreate();
    if (handle->mutex == nullptr) {
        delete handle;
        return nullptr;
    }
    strncpy(handle->path, path, sizeof handle->path - 1);
    handle->path[sizeof handle->path - 1] = '\0';
    handle->fd = fd;
    handle->writeDelayMs = 0;
    setPosition(handle, 0);
    return handle;
}

// Puts a backslash before every opening square bracket, so that brackets in names match
// themselves (checkFilename).
std::string checkFilename(const char* pattern) {
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // The name "a[1].ts" becomes "a\[1].ts", which glob() matches literally; * and ? keep
        // their wildcard meaning.
        if (*p == '[') out += '\\';
        out += *p;
    }
    return out;
}

ZAZ_FsError deletePath(const char* path) {
    if (plat_unlink(path) == 0) return ZAZ_FS_OK;
    return errno == ENOENT ? ZAZ_FS_NOT_FOUND : ZAZ_FS_FAILURE;
}

ZAZ_FsError deleteDirectoryPath(const char* path) {
    if (plat_rmdir(path) == 0) return ZAZ_FS_OK;
    // POSIX lets rmdir report a directory that still has entries by either of these two codes.
    if (errno == ENOTEMPTY || errno == EEXIST) return ZAZ_FS_NOT_EMPTY;
    if (errno == ENOENT) return ZAZ_FS_NO_DIRECTORY;
    return ZAZ_FS_FAILURE;
}

// Removes a tree below a platform path; links are removed, never followed.
ZAZ_FsError removeTree(const char* path) {
    struct stat info;
    if (lstat(path, &info) != 0) return errno == ENOENT ? ZAZ_FS_NOT_FOUND : ZAZ_FS_FAILURE;
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return deletePath(path);
    // Devices, pipes and sockets are left in place and count as success here. The directory
    // holding one cannot be removed then, so the caller gets ZAZ_FS_NOT_EMPTY for that directory.
    if (!S_ISDIR(info.st_mode)) return ZAZ_FS_OK;
    DIR* listing = opendir(path);
    if (listing != nullptr) {
        while (struct dirent* entry = readdir(listing)) {
            if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
            std::string child = std::string(path) + "/" + entry->d_name;
            removeTree(child.c_str());  // a failure leaves the entry; the directory then stays
        }
        closedir(listing);
    }
    // Failures among the children are not passed up one by one; they show in this result, since
    // rmdir refuses a directory that still has entries.
    return deleteDirectoryPath(path);
}

// Creates the directory of a file when no entry of that name exists (one level, 0755).
void createFileDirectory(const char* path) {
    const char* slash = strrchr(path, '/');
    // A name without a slash, or one directly below the root, has no directory to create.
    if (slash == nullptr || slash == path) return;
    std::string folder(path, static_cast<size_t>(slash - path));
    struct stat info;
    // The result of mkdir is not examined: if the directory is still missing, the open that
    // follows fails and reports it.
    if (stat(folder.c_str(), &info) != 0) mkdir(folder.c_str(), 0755);
}

// Moves a search to its first match from `from` on that stays inside the drive's folder; false
// when there is none.
bool nextMatchInside(ZAZ_FsFindRecord* search, size_t from) {
    // index moves only when a match is found, so after the last match it keeps pointing at a valid
    // entry and a repeated call again finds nothing.
    for (size_t i = from; i < search->matches.gl_pathc; ++i) {
        if (matchInside(search->folder, search->matches.gl_pathv[i], FOLLOW_LAST)) {
            search->index = i;
            return true;
        }
    }
    return false;
}

const char* rooted(std::string* keep, const char* path) {
    *keep = quoltRootPath(path);
    // The pointer belongs to the caller's string and lasts until that string is changed.
    return keep->c_str();
}

}  // namespace

bool ZAZ_FsIsInitialised(void) { return g_initialised; }

void zaz_fs_set_initialised(bool initialised) { g_initialised = initialised; }

void zaz_fs_set_checked_hook(void (*hook)(const char* path)) { g_checkedHook = hook; }

bool zaz_fs_path_stays_inside(const char* path) {
    if (path == nullptr) return false;
    // Counts how deep each step of the path lies below its start. "/a/../b" goes 1, 0, 1 and is
    // accepted; "/a/../../b" goes 1, 0, -1 and is refused at that point, even though a later name
    // would raise the depth again. Empty names from doubled slashes and "." do not count.
    int depth = 0;
    const char* p = path;
    while (*p != '\0') {
        while (*p == '/') ++p;
        const char* end = p;
        while (*end != '\0' && *end != '/') ++end;
        size_t length = static_cast<size_t>(end - p);
        if (length == 2 && p[0] == '.' && p[1] == '.') {
            if (--depth < 0) return false;
        } else if (length > 0 && !(length == 1 && p[0] == '.')) {
            ++depth;
        }
        p = end;
    }
    return true;
}

// Works without the initialised flag, unlike opening the file. The output must hold
// ZAZ_FS_PATH_SIZE bytes.
ZAZ_FsError ZAZ_FsFilespecToPlatformPath(const char* specification, char* path) { return translate(specification, path); }

void getDiscNode(uint8_t driveNumber, char* name) {
    // A fixed disk takes the first letter and moves the removable drives up by one. With a fixed
    // disk drive 0 is sda and drive 1 is sdb (96 + 1 + 1 = 98, 'b'); without one drive 1 is sda.
    int fixed = ZAZ_FsNumberOfPhysicalDrives() != 0 ? 1 : 0;
    snprintf(name, 4, "sd%c", static_cast<char>(96 + driveNumber + fixed));
}

ZAZ_FsError ZAZ_FsOpenFile(const char* specification, int mode, ZAZ_FsHandle* handle) {
    return ZAZ_FsOpenFileWithPermissions(specification, mode, 0666, handle);
}

ZAZ_FsError ZAZ_FsOpenFileWithPermissions(const char* specification, int mode, unsigned permissions,
                                          ZAZ_FsHandle* handle) {
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    *handle = nullptr;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    std::string folder;
    // All translation errors are folded into ZAZ_FS_CANNOT_OPEN here, so callers cannot tell a
    // missing drive from a refused path.
    if (translate(specification, path, FOLLOW_LAST, &folder) != ZAZ_FS_OK || mode < 0 || mode > ZAZ_FS_OPEN_APPEND) return ZAZ_FS_CANNOT_OPEN;
    void (*checked)(const char*) = g_checkedHook.load();
    if (checked != nullptr) checked(path);
    // A drive's file is opened beneath the drive's folder: a link put in its way since the check
    // cannot lead out.
    int fd = folder.empty() ? open(path, openFlags(mode, true), permissions)
                            : zaz_fs_open_beneath(folder.c_str(), path + folder.size(), openFlags(mode, true), permissions);
    if (fd < 0) {
        ZIDAD_DebugPrintf("\nThe following error occurred: %s\n", strerror(errno));
        return ZAZ_FS_CANNOT_OPEN;
    }
    ZAZ_FsHandleRecord* record = newHandle(path, fd);
    if (record == nullptr) {
        close(fd);
        return ZAZ_FS_FAILURE;
    }
    // Only handles that can write carry the pause; ZAZ_FsWrite sleeps for it after each write.
    if (mode != ZAZ_FS_OPEN_READ) record->writeDelayMs = plat_slow_write_delay_ms(path);
    *handle = record;
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsOpenAbsoluteNameFile(const char* path, int mode, ZAZ_FsHandle* handle) {
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    *handle = nullptr;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    // The path is never read as a drive specification, so no drive folder confines it. The length
    // is tested first because the record keeps the path in a fixed array.
    if (path == nullptr || strlen(path) >= ZAZ_FS_PATH_SIZE || mode < 0 || mode > ZAZ_FS_OPEN_APPEND) {
        return ZAZ_FS_CANNOT_OPEN;
    }
    // Passing false means that only ZAZ_FS_OPEN_TRUNCATE creates a missing file here, while
    // ZAZ_FsOpenFile creates one in every mode but reading.
    int fd = open(path, openFlags(mode, false), 0666);
    if (fd < 0 && errno == EROFS) {
        ZAZ_FsError removed = ZAZ_FsDeleteMatchingFiles(path);
        if (removed != ZAZ_FS_OK) return removed;
        fd = open(path, openFlags(mode, false), 0666);
    }
    // Whatever made the open fail, there is no file to work on: no handle.
    if (fd < 0) return ZAZ_FS_CANNOT_OPEN;
    ZAZ_FsHandleRecord* record = newHandle(path, fd);
    if (record == nullptr) {
        close(fd);
        return ZAZ_FS_FAILURE;
    }
    *handle = record;
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsCloseFile(ZAZ_FsHandle handle) {
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    zaz_system_command_sync();
    // Taking the lock waits for a read or write still running on another thread. No thread may
    // start a new call on the handle from here on, because the mutex and the record are about to
    // go.
    ZIDAD_MutexLock(handle->mutex);
    if (handle->fd != 0) close(handle->fd);
    ZIDAD_MutexUnlock(handle->mutex);
    ZIDAD_MutexDestroy(handle->mutex);
    delete handle;
    // A handle is always given back, also while the file system is not initialised.
    return g_initialised ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsRead(ZAZ_FsHandle handle, void* buffer, uint32_t size, uint32_t* count) {
    if (count != nullptr) *count = 0;
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    if (buffer == nullptr && size != 0) return ZAZ_FS_BAD_ARGUMENT;
    ZIDAD_MutexLock(handle->mutex);
    size_t done = 0;
    ZAZ_FsError result = ZAZ_FS_OK;
    // read() may deliver less than asked, so the loop goes on until the request is filled, the
    // file ends or an error comes. A call broken off by a signal is simply repeated.
    while (done < size) {
        ssize_t got = read(handle->fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result = ZAZ_FS_READ_ERROR;
            // After a read error the reported count is 0, even if earlier rounds had already put
            // bytes into the buffer.
            done = 0;
            break;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    // A short read is told apart by its code, yet its bytes are valid. With 10 bytes left and 16
    // asked for, the first round gets 10, the second gets 0, and the caller receives
    // ZAZ_FS_END_OF_FILE with a count of 10.
    if (result == ZAZ_FS_OK && done < size) result = ZAZ_FS_END_OF_FILE;
    setPosition(handle, position(handle) + done);
    ZIDAD_MutexUnlock(handle->mutex);
    if (count != nullptr) *count = static_cast<uint32_t>(done);
    return result;
}

namespace {

// The power-cut test hook: -1 off, else the file-changing calls still allowed.
std::atomic<int> g_cutCountdown{-1};
std::atomic<bool> g_cutKills{false};
// Where a file-changing call stands: before the cut it runs normally, at the cut a write is done
// by half and other changes fail, and after the cut every counted change fails.
enum CutState { BEFORE_CUT, AT_CUT, AFTER_CUT };

// At the cut: the process ends here when the cut kills.
void cutReached() {
    // SIGKILL cannot be caught, so no destructor or exit handler runs, just as when the power
    // goes.
    if (g_cutKills.load()) raise(SIGKILL);
}

CutState nextChange() {
    int left = g_cutCountdown.load();
    if (left < 0) return BEFORE_CUT;
    if (left == 0) return AFTER_CUT;
    // fetch_sub gives the value before the subtraction, so 1 means that this call uses up the last
    // count. The counter then stays at 0, which reads as after the cut.
    return g_cutCountdown.fetch_sub(1) == 1 ? AT_CUT : BEFORE_CUT;
}

// A deletion or rename: true when it must fail for the cut.
bool cutFails() {
    CutState cut = nextChange();
    if (cut == AT_CUT) cutReached();
    return cut != BEFORE_CUT;
}

}  // namespace

// One more than the allowed calls is stored, because the call at the cut takes a count as well.
// With 2, the counter starts at 3: two changes pass, the third is the cut and later ones fail. A
// negative number switches the cut off.
void zaz_fs_set_cut_countdown(int calls) { g_cutCountdown.store(calls < 0 ? -1 : calls + 1); }

void zaz_fs_set_cut_kills(bool kills) { g_cutKills.store(kills); }

ZAZ_FsError ZAZ_FsWrite(ZAZ_FsHandle handle, const void* data, uint32_t size, uint32_t* count) {
    if (count != nullptr) *count = 0;
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    // Comes before the countdown, so an empty write does not use up one of the allowed changes.
    if (size == 0) return ZAZ_FS_OK;
    CutState cut = nextChange();
    if (cut == AFTER_CUT) return ZAZ_FS_WRITE_ERROR;
    if (cut == AT_CUT) {
        uint32_t half = 0;
        // The hook is switched off for the nested call, which would otherwise count as a change
        // itself and fail. Setting 0 afterwards makes all later changes fail. A write of 9 bytes
        // leaves 4 in the file; the caller gets an error with a count of 0.
        g_cutCountdown.store(-1);
        ZAZ_FsWrite(handle, data, size / 2, &half);
        g_cutCountdown.store(0);
        cutReached();
        return ZAZ_FS_WRITE_ERROR;
    }
    if (data == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    ZIDAD_MutexLock(handle->mutex);
    ssize_t written;
    do {
        written = write(handle->fd, data, size);
    } while (written < 0 && errno == EINTR);
    ZAZ_FsError result = ZAZ_FS_OK;
    if (written < 0) {
        // A full disk has its own code so that callers can tell it from a broken medium.
        result = errno == ENOSPC ? ZAZ_FS_DISK_FULL : ZAZ_FS_WRITE_ERROR;
        written = 0;
    }
    // The position advances by what was really written. A partial write still returns ZAZ_FS_OK,
    // so a caller that needs all its bytes stored must compare the count with the size.
    setPosition(handle, position(handle) + static_cast<uint64_t>(written));
    unsigned delay = handle->writeDelayMs;
    ZIDAD_MutexUnlock(handle->mutex);
    // The pause comes after the unlock, so other threads can use the handle while this one sleeps.
    if (delay != 0) ZIDAD_Sleep(delay);
    if (count != nullptr) *count = static_cast<uint32_t>(written);
    return result;
}

ZAZ_FsError ZAZ_FsFlush(ZAZ_FsHandle handle) {
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    ZIDAD_MutexLock(handle->mutex);
    bool ok = fsync(handle->fd) == 0;
    ZIDAD_MutexUnlock(handle->mutex);
    return ok ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

int ZAZ_FsGetC(ZAZ_FsHandle handle) {
    unsigned char byte = 0;
    uint32_t count = 0;
    ZAZ_FsRead(handle, &byte, 1, &count);
    // End of file, an error and a byte of value 0 all give 0; a caller that must tell them apart
    // has to use ZAZ_FsRead.
    return count == 1 ? byte : 0;
}

ZAZ_FsError ZAZ_FsPutC(ZAZ_FsHandle handle, const char* byte) {
    uint32_t count = 0;
    return ZAZ_FsWrite(handle, byte, 1, &count);
}

ZAZ_FsError ZAZ_FsSeek(ZAZ_FsHandle handle, uint32_t offsetHigh, uint32_t offsetLow, ZAZ_FsSeekMode origin) {
    if (handle == nullptr || origin < 0 || origin > ZAZ_FS_SEEK_CURRENT) return ZAZ_FS_BAD_ARGUMENT;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    // Indexed by the origin, so the order must match the values of ZAZ_FsSeekMode, with the
    // current position last. A new origin needs an entry here and a wider range test above.
    static const int whence[] = {SEEK_SET, SEEK_END, SEEK_CUR};
    // Joined, the halves form a signed offset in two's complement. High 0xFFFFFFFF with low
    // 0xFFFFFFF6 is -10, which moves ten bytes back from the current position or the end.
    off_t offset = static_cast<off_t>((static_cast<uint64_t>(offsetHigh) << 32) | offsetLow);
    ZIDAD_MutexLock(handle->mutex);
    off_t reached = lseek(handle->fd, offset, whence[origin]);
    // A failed seek leaves the kernel offset where it was, so the stored position must stay as
    // well.
    if (reached >= 0) setPosition(handle, static_cast<uint64_t>(reached));
    ZIDAD_MutexUnlock(handle->mutex);
    return reached >= 0 ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsReadTell(ZAZ_FsHandle handle, uint32_t* high, uint32_t* low) {
    if (handle == nullptr || high == nullptr || low == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    // Without the lock a read on another thread could change the position between the two halves
    // and give a mixed value.
    ZIDAD_MutexLock(handle->mutex);
    *high = handle->positionHigh;
    *low = handle->positionLow;
    ZIDAD_MutexUnlock(handle->mutex);
    return ZAZ_FS_OK;
}

// Reading and writing share one position, so both calls give the same answer.
ZAZ_FsError ZAZ_FsWriteTell(ZAZ_FsHandle handle, uint32_t* high, uint32_t* low) { return ZAZ_FsReadTell(handle, high, low); }

ZAZ_FsError ZAZ_FsChangeSize(ZAZ_FsHandle handle, uint32_t sizeHigh, uint32_t sizeLow) {
    if (handle == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    off_t size = static_cast<off_t>((static_cast<uint64_t>(sizeHigh) << 32) | sizeLow);
    ZIDAD_MutexLock(handle->mutex);
    // Growing fills the new part with zeros and shrinking drops the tail. The position does not
    // move, so after shrinking below it the next write there leaves a gap of zeros unless the
    // caller seeks first.
    bool ok = ftruncate(handle->fd, size) == 0;
    ZIDAD_MutexUnlock(handle->mutex);
    return ok ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsAvailable(ZAZ_FsHandle handle, uint32_t* count) {
    if (handle == nullptr || count == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    int available = 0;
    if (ioctl(handle->fd, FIONREAD, &available) != 0) return ZAZ_FS_FAILURE;
    *count = static_cast<uint32_t>(available);
    return ZAZ_FS_OK;
}

ZAZ_FsError zaz_fs_stat_path(const char* path, ZAZ_FsStatBuffer* info) {
    if (info == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    memset(info, 0, sizeof *info);
    const char* slash = path != nullptr ? strrchr(path, '/') : nullptr;
    if (slash == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    const char* name = slash + 1;
    // Both names receive the same text but only the short field is measured, so longName must not
    // be made smaller than shortName. The names are filled before the query, so a file that is not
    // found still has its name in the record.
    if (strlen(name) >= sizeof info->shortName) return ZAZ_FS_FAILURE;
    strcpy(info->shortName, name);
    strcpy(info->longName, name);
    struct stat status;
    // stat follows links: the record describes the target, and a link whose target is gone counts
    // as not found.
    if (stat(path, &status) != 0) return errno == ENOENT ? ZAZ_FS_NOT_FOUND : ZAZ_FS_FAILURE;
    if (S_ISDIR(status.st_mode)) {
        info->type = ZAZ_FS_TYPE_DIRECTORY;
    } else if (S_ISREG(status.st_mode)) {
        info->type = ZAZ_FS_TYPE_FILE;
        uint64_t size = static_cast<uint64_t>(status.st_size);
        // The size is split into two halves: 5 GiB, 0x140000000 bytes, becomes high 1 and low
        // 0x40000000. Directories keep size 0.
        info->sizeLow = static_cast<uint32_t>(size);
        info->sizeHigh = static_cast<uint32_t>(size >> 32);
    } else {
        return ZAZ_FS_BAD_ARGUMENT;
    }
    info->accessTime = static_cast<uint32_t>(status.st_atime);
    info->modificationTime = static_cast<uint32_t>(status.st_mtime);
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsStatFile(const char* specification, ZAZ_FsStatBuffer* info) {
    if (info == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    // Zeroed before the other tests, so callers never see old values after a failure.
    memset(info, 0, sizeof *info);
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    ZAZ_FsError translated = translate(specification, path);
    if (translated != ZAZ_FS_OK) return translated;
    return zaz_fs_stat_path(path, info);
}

ZAZ_FsError ZAZ_FsStatAbsoluteNameFile(const char* path, ZAZ_FsStatBuffer* info) {
    if (info == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    memset(info, 0, sizeof *info);
    if (!g_initialised) return ZAZ_FS_FAILURE;
    if (path == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    char cut[ZAZ_FS_PATH_SIZE];
    strncpy(cut, path, sizeof cut - 1);
    cut[sizeof cut - 1] = '\0';
    return zaz_fs_stat_path(cut, info);
}

ZAZ_FsError ZAZ_FsFindFirstFile(const char* pattern, ZAZ_FsStatBuffer* info, ZAZ_FsFindHandle* handle) {
    if (handle == nullptr) return ZAZ_FS_FAILURE;
    *handle = nullptr;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    if (info == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    char path[ZAZ_FS_PATH_SIZE];
    std::string folder;
    ZAZ_FsError translated = translate(pattern, path, FOLLOW_LAST, &folder);
    if (translated != ZAZ_FS_OK) return translated;
    plat_slow_medium_wait(path);
    ZAZ_FsFindRecord* search = new (std::nothrow) ZAZ_FsFindRecord;
    if (search == nullptr) return ZAZ_FS_OUT_OF_MEMORY;
    search->folder = folder;
    int rc = glob(checkFilename(path).c_str(), GLOB_NOSORT, nullptr, &search->matches);
    // Matches that all lead out of the drive's folder are treated as no match at all, so the
    // caller learns nothing of them but ZAZ_FS_NOT_FOUND.
    if (rc == 0 && !nextMatchInside(search, 0)) rc = GLOB_NOMATCH;
    if (rc != 0) {
        globfree(&search->matches);
        delete search;
        return rc == GLOB_NOMATCH ? ZAZ_FS_NOT_FOUND : ZAZ_FS_FAILURE;
    }
    // The handle is given out only if this first record can be filled; otherwise the search is
    // released here and the caller has nothing to close.
    ZAZ_FsError filled = zaz_fs_stat_path(search->matches.gl_pathv[search->index], info);
    if (filled != ZAZ_FS_OK) {
        globfree(&search->matches);
        delete search;
        return filled;
    }
    *handle = search;
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsFindNextFile(ZAZ_FsFindHandle handle, ZAZ_FsStatBuffer* info) {
    if (handle == nullptr || !g_initialised) return ZAZ_FS_FAILURE;
    if (info == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    // Starts one past the match reported last. The end of the list does not release the search;
    // the caller still has to close it.
    if (!nextMatchInside(handle, handle->index + 1)) return ZAZ_FS_NOT_FOUND;
    return zaz_fs_stat_path(handle->matches.gl_pathv[handle->index], info);
}

ZAZ_FsError ZAZ_FsFindClose(ZAZ_FsFindHandle handle) {
    // Closing the null handle of a failed search is allowed and does nothing.
    if (handle == nullptr) return ZAZ_FS_OK;
    globfree(&handle->matches);
    delete handle;
    zaz_system_command_sync();
    return g_initialised ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsCheckAccess(const char* specification, int accessMode) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    if (translate(specification, path) != ZAZ_FS_OK) return ZAZ_FS_FAILURE;
    // The mode goes straight to access(), so it uses that call's constants (R_OK, W_OK, X_OK,
    // F_OK).
    return access(path, accessMode) == 0 ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsBytesToRead(uint32_t* size, const char* specification) {
    if (size == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    *size = 0;
    ZAZ_FsHandle handle = nullptr;
    ZAZ_FsError opened = ZAZ_FsOpenFile(specification, ZAZ_FS_OPEN_READ, &handle);
    if (opened != ZAZ_FS_OK) return opened;
    struct stat status;
    if (fstat(handle->fd, &status) == 0) *size = static_cast<uint32_t>(status.st_size);
    ZAZ_FsCloseFile(handle);
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsDeleteFile(const char* specification) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    // Counted before the path is examined, so a deletion that would fail anyway also uses up one
    // of the allowed changes.
    if (cutFails()) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    // KEEP_LAST removes a link itself and leaves its target alone.
    if (translate(specification, path, KEEP_LAST) != ZAZ_FS_OK) return ZAZ_FS_FAILURE;
    return deletePath(path);
}

ZAZ_FsError ZAZ_RenameFile(const char* oldSpecification, const char* newSpecification) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    if (cutFails()) return ZAZ_FS_FAILURE;
    char from[ZAZ_FS_PATH_SIZE];
    char to[ZAZ_FS_PATH_SIZE];
    if (translate(oldSpecification, from, KEEP_LAST) != ZAZ_FS_OK || translate(newSpecification, to, KEEP_LAST) != ZAZ_FS_OK) {
        return ZAZ_FS_FAILURE;
    }
    // An existing target file is replaced in one step. rename works only within one file system,
    // so moving between partitions or drives ends in the default branch as ZAZ_FS_FAILURE.
    if (rename(from, to) == 0) return ZAZ_FS_OK;
    switch (errno) {
        case ENOENT: return ZAZ_FS_NOT_FOUND;
        case ENOTDIR: return ZAZ_FS_NO_DIRECTORY;
        case ENOSPC: return ZAZ_FS_DISK_FULL;
        default: return ZAZ_FS_FAILURE;
    }
}

ZAZ_FsError ZAZ_FsCreateDirectory(const char* specification) {
    return ZAZ_FsCreateDirectoryWithPermissions(specification, 0755);
}

ZAZ_FsError ZAZ_FsCreateDirectoryWithPermissions(const char* specification, unsigned permissions) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    ZAZ_FsError translated = translate(specification, path, KEEP_LAST);
    if (translated != ZAZ_FS_OK) return translated;
    // Creates just the last level: a missing parent gives ZAZ_FS_NO_DIRECTORY. The process's umask
    // can take away some of the permissions.
    if (mkdir(path, permissions) == 0) return ZAZ_FS_OK;
    if (errno == EEXIST) {
        struct stat status;
        // Tells a directory that is already there, which many callers can accept, from a file that
        // occupies the name.
        return stat(path, &status) == 0 && S_ISDIR(status.st_mode) ? ZAZ_FS_ALREADY_EXISTS : ZAZ_FS_FAILURE;
    }
    return errno == ENOENT ? ZAZ_FS_NO_DIRECTORY : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsDeleteDirectory(const char* specification) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    if (translate(specification, path, KEEP_LAST) != ZAZ_FS_OK) return ZAZ_FS_FAILURE;
    return deleteDirectoryPath(path);
}

ZAZ_FsError ZAZ_FsEmptyAndDeleteDirectory(const char* specification) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    if (translate(specification, path, KEEP_LAST) != ZAZ_FS_OK) return ZAZ_FS_FAILURE;
    // A specification that names a plain file or a link is accepted too; that entry alone is then
    // deleted.
    return removeTree(path);
}

ZAZ_FsError ZAZ_FsDeleteMatchingFiles(const char* pattern) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    std::string folder;
    if (translate(pattern, path, KEEP_LAST, &folder) != ZAZ_FS_OK) return ZAZ_FS_FAILURE;
    glob_t matches;
    int rc = glob(path, GLOB_NOSORT, nullptr, &matches);
    if (rc == GLOB_NOMATCH) return ZAZ_FS_OK;
    if (rc != 0) {
        globfree(&matches);
        return rc == GLOB_NOSPACE ? ZAZ_FS_OUT_OF_MEMORY : ZAZ_FS_FAILURE;
    }
    ZAZ_FsError result = ZAZ_FS_OK;
    // Stops at the first failure, leaving the remaining matches untouched. A matching directory is
    // removed with all its contents.
    for (size_t i = 0; i < matches.gl_pathc && result == ZAZ_FS_OK; ++i) {
        // A match reached through a link out of the drive is not the drive's: it is left alone.
        if (matchInside(folder, matches.gl_pathv[i], KEEP_LAST)) result = removeTree(matches.gl_pathv[i]);
    }
    globfree(&matches);
    return result;
}

ZAZ_FsError ZAZ_FsCopyDirectory(const char* sourceSpecification, const char* destinationSpecification) {
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char from[ZAZ_FS_PATH_SIZE];
    char to[ZAZ_FS_PATH_SIZE];
    ZAZ_FsError translated = translate(sourceSpecification, from);
    if (translated == ZAZ_FS_OK) translated = translate(destinationSpecification, to);
    if (translated != ZAZ_FS_OK) return translated;
    // The arguments go as a vector, and "--" ends the options, so a name beginning with a dash is
    // still taken as a name. If the destination is an existing directory, cp puts the source
    // inside it.
    const char* argv[] = {zaz_tool("/bin/cp"), "-rf", "--", from, to, nullptr};
    return zaz_run_tool(argv) == 0 ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

ZAZ_FsError ZAZ_FsCopyFileToMemory(void* buffer, uint32_t bufferSize, const char* specification, uint32_t* count) {
    if (count != nullptr) *count = 0;
    ZAZ_FsHandle handle = nullptr;
    ZAZ_FsError opened = ZAZ_FsOpenFile(specification, ZAZ_FS_OPEN_READ, &handle);
    if (opened != ZAZ_FS_OK) return opened;
    struct stat status;
    ZAZ_FsError result = ZAZ_FS_FAILURE;
    // An empty file does not enter this block and so gives ZAZ_FS_FAILURE with a count of 0.
    if (fstat(handle->fd, &status) == 0 && status.st_size > 0) {
        uint64_t size = static_cast<uint64_t>(status.st_size);
        // Compared in 64 bits before narrowing, so a file of 4 GiB and 10 bytes is not mistaken
        // for one of 10. A file larger than the buffer is cut without an error: 5000 bytes into a
        // buffer of 4096 give ZAZ_FS_OK and a count of 4096.
        uint32_t wanted = size >= 0x100000000ull || size > bufferSize ? bufferSize : static_cast<uint32_t>(size);
        uint32_t got = 0;
        result = ZAZ_FsRead(handle, buffer, wanted, &got) == ZAZ_FS_OK ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
        if (count != nullptr) *count = got;
    }
    ZAZ_FsCloseFile(handle);
    return result;
}

ZAZ_FsError ZAZ_FsCopyMemoryToFile(const void* data, uint32_t size, const char* specification, uint32_t* count) {
    if (count != nullptr) *count = 0;
    if (!g_initialised) return ZAZ_FS_FAILURE;
    char path[ZAZ_FS_PATH_SIZE];
    ZAZ_FsError translated = translate(specification, path);
    if (translated != ZAZ_FS_OK) return translated;
    // Must come before the open, which creates the file but not its directory. Only one missing
    // level is made.
    createFileDirectory(path);
    ZAZ_FsHandle handle = nullptr;
    ZAZ_FsError opened = ZAZ_FsOpenFile(path, ZAZ_FS_OPEN_TRUNCATE, &handle);
    if (opened != ZAZ_FS_OK) return opened;
    ZAZ_FsError written = ZAZ_FsWrite(handle, data, size, count);
    ZAZ_FsError closed = ZAZ_FsCloseFile(handle);
    // The file is closed in any case, and an error of the write takes precedence over one of the
    // close.
    return written != ZAZ_FS_OK ? written : closed;
}

ZAZ_FsError ZAZ_FsConvertFileSpecToPlatformPath(const char* relativePath, char* path) {
    if (relativePath == nullptr || path == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!zaz_fs_path_stays_inside(relativePath)) return ZAZ_FS_BAD_ARGUMENT;
    std::string result = quoltRootPath("/root/") + relativePath;
    // The output must hold 1000 bytes, the size ZAZ_FsCopySatcoDXFromUSBToBox provides; 999
    // characters and the terminator are the most that is written.
    if (result.size() >= 1000) return ZAZ_FS_FAILURE;
    memcpy(path, result.c_str(), result.size() + 1);
    return ZAZ_FS_OK;
}

const char* ZAZ_FsGetFileBasedNvramDir(void) {
    // One string for each thread and each function: the returned pointer stays valid until the
    // same thread calls this function again, and the other path functions do not disturb it.
    thread_local std::string keep;
    return rooted(&keep, "/root/rootfs_frequent_rw/flash_files");
}

const char* ZAZ_GetConaxMsgDirPath(void) {
    thread_local std::string keep;
    return rooted(&keep, "/root/rootfs_frequent_rw/conax_msgs");
}

const char* ZAZ_GetConaxMsgFilePath(void) {
    thread_local std::string keep;
    return rooted(&keep, "/root/rootfs_frequent_rw/conax_msgs/conax_msgs");
}

const char* ZAZ_GetConaxKeyStoreFilePath(void) {
    thread_local std::string keep;
    return rooted(&keep, "/root/rootfs_frequent_rw/conax_keystore/conax_keystore");
}

int ZAZ_FsCopySatcoDXFromUSBToBox(const char* specification) {
    char from[ZAZ_FS_PATH_SIZE];
    ZAZ_FsError translated = translate(specification, from);
    if (translated != ZAZ_FS_OK) return translated;
    char to[1000];
    translated = ZAZ_FsConvertFileSpecToPlatformPath(ZAZ_PRESET_SERVICE_LIST, to);
    if (translated != ZAZ_FS_OK) return translated;
    const char* argv[] = {zaz_tool("/bin/cp"), "--", from, to, nullptr};
    // The result mixes two kinds of number: a ZAZ_FsError if a path was refused above, else the
    // status of the copy tool. Callers can rely only on 0 meaning success.
    return zaz_run_tool(argv);
}

// This function and the six after it give fixed answers without reading their arguments, so they
// do not depend on the initialised flag, and the download call leaves its output buffer unwritten.
int ZAZ_FsIsFAT(const char*) { return 0; }
int ZAZ_FsDlnaGetFileType(const char*) { return 4; }
ZAZ_FsError ZAZ_FsDlnaDownloadFile(const char*, char*) { return ZAZ_FS_BAD_ARGUMENT; }
ZAZ_FsError ZAZ_FsDlnaRemoveDownloadedFile(const char*) { return ZAZ_FS_FAILURE; }
uint32_t ZAZ_GetFileSize(const char*) { return 0; }
int ZAZ_FsUploadHWConfig(void) { return 0; }
int ZAZ_FsDownloadHWConfig(const char*) { return 0; }

uint32_t DEMOICE_FsGetLastModified(const char* specification) {
    char path[ZAZ_FS_PATH_SIZE];
    return g_initialised && translate(specification, path) == ZAZ_FS_OK ? 212 : 0;
}

void ZAZ_TraceInit_zaz_filesystem(void) {}
