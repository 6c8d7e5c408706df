#include "porting/system/zaz_fs_beneath.h"

#include "porting/system/zaz_filesystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

const int kMostLinks = 40;

std::atomic<bool> g_walkOnly{false};

// Splits a path into its names. A "/" at the end adds ".", so that the name before it is
// followed as a directory.
std::vector<std::string> namesOf(const char* path) {
    std::vector<std::string> names;
    const char* p = path;
    while (*p != '\0') {
        while (*p == '/') ++p;
        const char* end = p;
        while (*end != '\0' && *end != '/') ++end;
        if (end > p) names.emplace_back(p, static_cast<size_t>(end - p));
        if (*end == '/' && !names.empty()) {
            const char* rest = end;
            while (*rest == '/') ++rest;
            if (*rest == '\0') names.emplace_back(".");
        }
        p = end;
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) {
        if (!path.empty()) path += '/';
        path += name;
    }
    return path;
}

enum Verdict { INSIDE, OUTSIDE, NOT_OFFERED };

// Opens the names beneath the folder with openat2: the descriptor, -1 with errno, or -2 when the
// kernel does not offer it.
int openWithOpenat2(int folder, const std::vector<std::string>& names, int flags, unsigned mode) {
#ifdef SYS_openat2
    std::string path = names.empty() ? std::string(".") : joined(names);
    struct open_how how;
    memset(&how, 0, sizeof how);
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) how.mode = mode;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0; attempt < 8; ++attempt) {
        long fd = syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        if (errno == EAGAIN) continue;  // a rename raced the resolution: once more
        if (errno == ENOSYS || errno == EPERM || errno == E2BIG) return -2;
        return -1;
    }
    return -1;
#else
    (void)folder;
    (void)names;
    (void)flags;
    (void)mode;
    return -2;
#endif
}

// Resolves the names beneath the folder with openat2. Any failure other than a way out means a
// name that is missing or cannot be entered: nothing beyond it can lead anywhere.
Verdict resolveWithOpenat2(int folder, const std::vector<std::string>& names) {
    int fd = openWithOpenat2(folder, names, O_PATH, 0);
    if (fd >= 0) {
        close(fd);
        return INSIDE;
    }
    if (fd == -2 || errno == EINVAL) return NOT_OFFERED;
    return errno == EXDEV || errno == ELOOP ? OUTSIDE : INSIDE;
}

// Opens the names beneath the folder one at a time as resolveByWalk resolves them: each name is
// opened without following it, a link is read and its names take its place (an absolute one, or
// more than 40, fail with EXDEV or ELOOP), ".." leaves the directory reached last and never the
// folder itself (EXDEV). The last name is opened with the caller's flags.
int openByWalk(int folder, const std::vector<std::string>& names, int flags, unsigned mode) {
    std::deque<std::string> pending(names.begin(), names.end());
    if (pending.empty()) pending.push_back(".");
    std::vector<int> directories;  // opened below the folder; the last is where the walk stands
    int links = 0;
    int result = -1;
    int error = 0;
    while (!pending.empty() && error == 0) {
        std::string name = pending.front();
        pending.pop_front();
        bool last = pending.empty();
        if (name == "..") {
            if (directories.empty()) {
                error = EXDEV;
                break;
            }
            close(directories.back());
            directories.pop_back();
            if (last) pending.push_back(".");
            continue;
        }
        if (name == "." && !last) continue;
        int here = directories.empty() ? folder : directories.back();
        if (last) {
            result = openat(here, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            struct stat info;
            if (result >= 0 && ((flags & O_PATH) == 0 || fstat(result, &info) != 0 || !S_ISLNK(info.st_mode))) break;
            // Opened with O_PATH, the last name is the link itself: followed as any other.
            if (result >= 0) close(result);
            result = -1;
            error = errno;
        } else {
            int fd = openat(here, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                error = errno;
                break;
            }
            struct stat info;
            if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
                directories.push_back(fd);
                continue;
            }
            close(fd);
            error = ENOTDIR;
        }
        // A link in the way (O_NOFOLLOW refused it): its names take its place.
        struct stat info;
        if (fstatat(here, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)) break;
        char target[PATH_MAX];
        ssize_t length = readlinkat(here, name.c_str(), target, sizeof target - 1);
        if (length <= 0) break;
        target[length] = '\0';
        if (target[0] == '/') {
            error = EXDEV;
            break;
        }
        if (++links > kMostLinks) {
            error = ELOOP;
            break;
        }
        error = 0;
        std::vector<std::string> through = namesOf(target);
        if (through.empty()) through.push_back(".");
        pending.insert(pending.begin(), through.begin(), through.end());
    }
    for (int fd : directories) close(fd);
    if (result < 0) errno = error != 0 ? error : ENOENT;
    return result;
}

// Resolves the names beneath the folder by the walk: missing names and files in the way end it
// inside, as nothing beyond them can lead anywhere.
Verdict resolveByWalk(int folder, const std::vector<std::string>& names) {
    int fd = openByWalk(folder, names, O_PATH, 0);
    if (fd >= 0) {
        close(fd);
        return INSIDE;
    }
    return errno == EXDEV || errno == ELOOP ? OUTSIDE : INSIDE;
}

}  // namespace

int zaz_fs_open_beneath(const char* folder, const char* relative, int flags, unsigned mode) {
    if (folder == nullptr || relative == nullptr || !zaz_fs_path_stays_inside(relative)) {
        errno = EXDEV;
        return -1;
    }
    std::vector<std::string> names = namesOf(relative);
    int root = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return -1;
    int fd = g_walkOnly ? -2 : openWithOpenat2(root, names, flags, mode);
    if (fd == -2) fd = openByWalk(root, names, flags, mode);
    int error = errno;
    close(root);
    errno = error;
    return fd;
}

bool zaz_fs_stays_beneath(const char* folder, const char* relative, bool followLast) {
    if (folder == nullptr || relative == nullptr || !zaz_fs_path_stays_inside(relative)) return false;
    std::vector<std::string> names = namesOf(relative);
    // The last name taken as it is: only the way to it is resolved.
    if (!followLast && !names.empty() && names.back() != "." && names.back() != "..") names.pop_back();
    if (names.empty()) return true;
    int root = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return true;  // no folder: the path was checked by name, and nothing is there
    Verdict verdict = g_walkOnly ? NOT_OFFERED : resolveWithOpenat2(root, names);
    if (verdict == NOT_OFFERED) verdict = resolveByWalk(root, names);
    close(root);
    return verdict == INSIDE;
}

void zaz_fs_beneath_walk_only(bool walkOnly) { g_walkOnly = walkOnly; }
