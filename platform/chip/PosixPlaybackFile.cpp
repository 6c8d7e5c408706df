#include "platform/chip/PosixPlaybackFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

PosixPlaybackFile::PosixPlaybackFile(int fd, std::unique_ptr<NavigationIndex> index) : m_fd(fd) { m_index = std::move(index); }

PosixPlaybackFile::~PosixPlaybackFile() { ::close(m_fd); }

void PosixPlaybackFile::bounds(uint64_t* first, uint64_t* end) {
    struct stat info;
    *first = 0;
    *end = fstat(m_fd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

long PosixPlaybackFile::read(uint64_t offset, uint8_t* buffer, size_t size) {
    for (;;) {
        ssize_t n = ::pread(m_fd, buffer, size, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}
