#include "porting/system/zaz_fs_copy.h"

#include "utilities/os/quolt_root.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads up to size bytes at the offset, retrying short reads; the count read, or -1 on error.
long readFully(int fd, unsigned char* buffer, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

// Writes all size bytes at the offset, retrying short writes.
bool writeFully(int fd, const unsigned char* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder part of a path (up to its last slash); empty when there is none.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return slash == 0 ? std::string("/") : std::string();
    return path.substr(0, slash);
}

// Copies the whole of one open file into another from the start.
bool copyContents(int from, int to) {
    unsigned char chunk[16384];
    off_t offset = 0;
    for (;;) {
        long n = readFully(from, chunk, sizeof chunk, offset);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeFully(to, chunk, static_cast<size_t>(n), offset)) return false;
        offset += n;
    }
}

}  // namespace

ZAZ_FsError copyFileToMemory(void* buffer, unsigned int size, unsigned int offset, const char* platformPath) {
    if (buffer == nullptr || size == 0 || platformPath == nullptr) return ZAZ_FS_FAILURE;
    std::string path = quoltRootPath(platformPath);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return ZAZ_FS_FAILURE;
    long n = readFully(fd, static_cast<unsigned char*>(buffer), size, static_cast<off_t>(offset));
    close(fd);
    if (n < 0) return ZAZ_FS_FAILURE;
    return static_cast<unsigned long>(n) == size ? ZAZ_FS_OK : ZAZ_FS_END_OF_FILE;
}

ZAZ_FsError copyMemoryToFile(const void* data, unsigned int size, unsigned int offset, const char* platformPath) {
    if (data == nullptr || size == 0 || platformPath == nullptr) return ZAZ_FS_FAILURE;
    std::string path = quoltRootPath(platformPath);
    std::string folder = folderOf(path);
    if (!folder.empty()) {
        struct stat st;
        if (stat(folder.c_str(), &st) != 0) mkdir(folder.c_str(), 0755);
    }

    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) return ZAZ_FS_FAILURE;
    bool ok = true;
    mode_t mode = 0644;
    int existing = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing >= 0) {
        struct stat st;
        if (fstat(existing, &st) == 0) mode = st.st_mode & 07777;
        ok = copyContents(existing, fd);
        close(existing);
    } else if (errno != ENOENT) {
        ok = false;
    }
    ok = ok && fchmod(fd, mode) == 0;
    ok = ok && writeFully(fd, static_cast<const unsigned char*>(data), size, static_cast<off_t>(offset));
    ok = ok && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return ZAZ_FS_FAILURE;
    }
    if (!folder.empty()) {
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return ZAZ_FS_OK;
}
