#include "platform/chip/ChunkedFileRecord.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> g_defaultChunkBytes{0};
std::atomic<int> g_injectedError{0};

// Makes a folder and the folders above it.
bool makeFolders(const std::string& folder) {
    std::string path;
    size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        path = folder.substr(0, at);
        if (path.empty()) continue;
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

uint64_t ChunkedFileRecord::roundChunkBytes(uint64_t chunkBytes) {
    if (chunkBytes == 0) {
        chunkBytes = g_defaultChunkBytes.load();
        if (chunkBytes == 0) chunkBytes = DEFAULT_CHUNK_BYTES;
    }
    chunkBytes -= chunkBytes % CHUNK_UNIT;
    return chunkBytes < CHUNK_UNIT ? static_cast<uint64_t>(CHUNK_UNIT) : chunkBytes;
}

void ChunkedFileRecord::setDefaultChunkBytes(uint64_t chunkBytes) { g_defaultChunkBytes = chunkBytes; }

void ChunkedFileRecord::injectWriteError(int error) { g_injectedError = error; }

std::string ChunkedFileRecord::chunkName(unsigned number) {
    char name[32];
    std::snprintf(name, sizeof name, "chunk-%06u.ts", number);
    return name;
}

ChunkedFileRecord* ChunkedFileRecord::open(const std::string& dataFolder, const std::string& indexPath, uint64_t chunkBytes) {
    std::unique_ptr<ChunkedFileRecord> record(new ChunkedFileRecord(dataFolder, roundChunkBytes(chunkBytes)));
    if (!record->openFiles(indexPath)) return nullptr;
    return record.release();
}

ChunkedFileRecord::ChunkedFileRecord(const std::string& dataFolder, uint64_t chunkBytes)
    : m_folder(dataFolder), m_chunkBytes(chunkBytes), m_index(nullptr), m_chunkFd(-1), m_chunkNumber(0), m_written(0) {}

ChunkedFileRecord::~ChunkedFileRecord() {
    if (m_chunkFd >= 0) ::close(m_chunkFd);
    if (m_index != nullptr) std::fclose(m_index);
}

bool ChunkedFileRecord::openFiles(const std::string& indexPath) {
    if (!makeFolders(m_folder)) return false;
    m_index = std::fopen(indexPath.c_str(), "wb");
    if (m_index == nullptr) return false;
    uint8_t header[NavigationIndex::HEADER_BYTES];
    NavigationIndex::Header fields;
    fields.flags = NavigationIndex::FLAG_CHUNKED;
    fields.chunkBytes = m_chunkBytes;
    NavigationIndex::encodeHeader(fields, header);
    if (std::fwrite(header, 1, sizeof header, m_index) != sizeof header || std::fflush(m_index) != 0) return false;
    return openChunk(0) == 0;
}

int ChunkedFileRecord::openChunk(unsigned number) {
    if (m_chunkFd >= 0) ::close(m_chunkFd);
    std::string path = m_folder + "/" + chunkName(number);
    m_chunkFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_chunkFd < 0) return errno != 0 ? errno : EIO;
    m_chunkNumber = number;
    return 0;
}

int ChunkedFileRecord::writeData(const uint8_t* data, size_t size) {
    if (int injected = g_injectedError.load()) return injected;
    uint64_t written;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        written = m_written;
    }
    size_t done = 0;
    while (done < size) {
        unsigned chunk = static_cast<unsigned>(written / m_chunkBytes);
        if (chunk != m_chunkNumber || m_chunkFd < 0) {
            if (int error = openChunk(chunk)) return error;
        }
        uint64_t room = m_chunkBytes - written % m_chunkBytes;
        size_t n = size - done < room ? size - done : static_cast<size_t>(room);
        ssize_t w = ::write(m_chunkFd, data + done, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return ENOSPC;
        done += static_cast<size_t>(w);
        written += static_cast<uint64_t>(w);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written = written;
    }
    return 0;
}

int ChunkedFileRecord::writeIndex(const NavigationEntry* entries, size_t count) {
    if (count == 0) return 0;
    if (int injected = g_injectedError.load()) return injected;
    uint8_t bytes[NavigationIndex::ENTRY_BYTES];
    for (size_t i = 0; i < count; ++i) {
        NavigationIndex::encodeEntry(entries[i], bytes);
        if (std::fwrite(bytes, 1, sizeof bytes, m_index) != sizeof bytes) return errno != 0 ? errno : EIO;
    }
    // Flushed at once, so that a playback following the recording sees the entries.
    if (std::fflush(m_index) != 0) return errno != 0 ? errno : EIO;
    entriesWritten(entries, count);
    return 0;
}

uint64_t ChunkedFileRecord::bytesWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

void ChunkedFileRecord::entriesWritten(const NavigationEntry*, size_t) {}
