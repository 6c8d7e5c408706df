#include "platform/chip/ChunkedPlaybackFile.h"

#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/FifoFileRecord.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ChunkedPlaybackFile::ChunkedPlaybackFile(const std::string& folder, std::unique_ptr<NavigationIndex> index, FifoFileRecord* record)
    : m_folder(folder),
      m_chunkBytes(index->header().chunkBytes),
      m_record(record),
      m_firstChunk(0),
      m_lastChunk(0),
      m_fd(-1),
      m_fdChunk(0) {
    m_index = std::move(index);
}

ChunkedPlaybackFile::~ChunkedPlaybackFile() {
    if (m_fd >= 0) ::close(m_fd);
}

std::string ChunkedPlaybackFile::chunkPath(unsigned number) const { return m_folder + "/" + ChunkedFileRecord::chunkName(number); }

bool ChunkedPlaybackFile::hasChunks() {
    uint64_t first = 0;
    uint64_t end = 0;
    bounds(&first, &end);
    struct stat info;
    return stat(chunkPath(m_lastChunk).c_str(), &info) == 0;
}

void ChunkedPlaybackFile::bounds(uint64_t* first, uint64_t* end) {
    struct stat info;
    if (m_record != nullptr) {
        m_firstChunk = static_cast<unsigned>(m_record->firstKeptOffset() / m_chunkBytes);
    } else {
        // The first chunk present: chunk 0 unless chunks were removed from the front.
        while (stat(chunkPath(m_firstChunk).c_str(), &info) != 0 && m_firstChunk < m_lastChunk) ++m_firstChunk;
    }
    if (m_lastChunk < m_firstChunk) m_lastChunk = m_firstChunk;
    while (stat(chunkPath(m_lastChunk + 1).c_str(), &info) == 0) ++m_lastChunk;
    *first = static_cast<uint64_t>(m_firstChunk) * m_chunkBytes;
    uint64_t lastSize = stat(chunkPath(m_lastChunk).c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    *end = static_cast<uint64_t>(m_lastChunk) * m_chunkBytes + lastSize;
    if (*end < *first) *end = *first;
}

int ChunkedPlaybackFile::chunkFd(unsigned number) {
    if (m_fd >= 0 && m_fdChunk == number) return m_fd;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = ::open(chunkPath(number).c_str(), O_RDONLY | O_CLOEXEC);
    m_fdChunk = number;
    return m_fd;
}

long ChunkedPlaybackFile::read(uint64_t offset, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        unsigned number = static_cast<unsigned>((offset + done) / m_chunkBytes);
        uint64_t within = (offset + done) % m_chunkBytes;
        int fd = chunkFd(number);
        if (fd < 0) return done > 0 ? static_cast<long>(done) : (number > m_lastChunk ? 0 : -1);
        size_t want = size - done;
        if (want > m_chunkBytes - within) want = static_cast<size_t>(m_chunkBytes - within);
        ssize_t n = ::pread(fd, buffer + done, want, static_cast<off_t>(within));
        if (n < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? static_cast<long>(done) : -1;
        }
        done += static_cast<size_t>(n);
        if (static_cast<size_t>(n) < want) break;  // the end of what is written
    }
    return static_cast<long>(done);
}
