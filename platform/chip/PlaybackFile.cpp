/*
 * Opens a recording's data together with its navigation index and returns a file object the caller
 * must delete. A single file can do without an index, while chunked data needs a valid one that is
 * flagged as chunked and gives a chunk size.
 */
#include "platform/chip/PlaybackFile.h"

#include "platform/chip/ChunkedPlaybackFile.h"
#include "platform/chip/PosixPlaybackFile.h"

#include <fcntl.h>
#include <unistd.h>

PlaybackFile* PlaybackFile::openPosix(const std::string& dataPath, const std::string& indexPath) {
    int fd = ::open(dataPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<NavigationIndex> index;
    if (!indexPath.empty()) {
        index.reset(new NavigationIndex(indexPath));
        if (!index->valid()) index.reset();
    }
    return new PosixPlaybackFile(fd, std::move(index));
}

PlaybackFile* PlaybackFile::openChunked(const std::string& dataFolder, const std::string& indexPath) {
    return openFifo(dataFolder, indexPath, nullptr);
}

PlaybackFile* PlaybackFile::openFifo(const std::string& dataFolder, const std::string& indexPath, FifoFileRecord* record) {
    std::unique_ptr<NavigationIndex> index(new NavigationIndex(indexPath));
    if (!index->valid() || (index->header().flags & NavigationIndex::FLAG_CHUNKED) == 0 || index->header().chunkBytes == 0) {
        return nullptr;
    }
    std::unique_ptr<ChunkedPlaybackFile> file(new ChunkedPlaybackFile(dataFolder, std::move(index), record));
    // The unique_ptr still owns the file here, so a recording without chunks is freed, index
    // included, on the way out.
    if (!file->hasChunks()) return nullptr;
    return file.release();
}
