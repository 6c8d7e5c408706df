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

// Resolves the names beneath the folder with openat2. Any failure other than a way out means a
// name that is missing or cannot be entered: nothing beyond it can lead anywhere.
Verdict resolveWithOpenat2(int folder, const std::vector<std::string>& names) {
#ifdef SYS_openat2
    std::string path = joined(names);
    struct open_how how;
    memset(&how, 0, sizeof how);
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0; attempt < 8; ++attempt) {
        long fd = syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how);
        if (fd >= 0) {
            close(static_cast<int>(fd));
            return INSIDE;
        }
        if (errno == EAGAIN) continue;  // a rename raced the resolution: once more
        if (errno == EXDEV || errno == ELOOP) return OUTSIDE;
        if (errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG) return NOT_OFFERED;
        return INSIDE;
    }
#endif
    return NOT_OFFERED;
}

// Resolves the names beneath the folder one at a time: each is opened without following it, a
// link is read and its names take its place, ".." leaves the directory reached last and must
// never leave the folder itself.
Verdict resolveByWalk(int folder, const std::vector<std::string>& names) {
    std::deque<std::string> pending(names.begin(), names.end());
    std::vector<int> directories;  // opened below the folder; the last is where the walk stands
    int links = 0;
    Verdict verdict = INSIDE;
    while (!pending.empty()) {
        std::string name = pending.front();
        pending.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            if (directories.empty()) {
                verdict = OUTSIDE;
                break;
            }
            close(directories.back());
            directories.pop_back();
            continue;
        }
        int here = directories.empty() ? folder : directories.back();
        int fd = openat(here, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) break;
        struct stat info;
        if (fstat(fd, &info) != 0) {
            close(fd);
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            char target[PATH_MAX];
            ssize_t length = readlinkat(fd, "", target, sizeof target - 1);
            close(fd);
            if (length <= 0) break;
            target[length] = '\0';
            if (target[0] == '/' || ++links > kMostLinks) {
                verdict = OUTSIDE;
                break;
            }
            std::vector<std::string> through = namesOf(target);
            pending.insert(pending.begin(), through.begin(), through.end());
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            // A file: a name below it does not resolve, and as the last name it is the end.
            close(fd);
            break;
        }
        directories.push_back(fd);
    }
    for (int fd : directories) close(fd);
    return verdict;
}

}  // namespace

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
