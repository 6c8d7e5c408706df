// ChunkedPlaybackFile: the chunk files of a recording (PlaybackFile::openChunked, openFifo). The
// chunk size comes from the index header; the first chunk is the first one present (for a
// time-shift record, the first it keeps), the last one the newest present.
#ifndef PLATFORM_CHIP_CHUNKEDPLAYBACKFILE_H
#define PLATFORM_CHIP_CHUNKEDPLAYBACKFILE_H

#include "platform/chip/PlaybackFile.h"

class ChunkedPlaybackFile : public PlaybackFile {
public:
    ChunkedPlaybackFile(const std::string& folder, std::unique_ptr<NavigationIndex> index, FifoFileRecord* record);
    ~ChunkedPlaybackFile() override;

    void bounds(uint64_t* first, uint64_t* end) override;
    long read(uint64_t offset, uint8_t* buffer, size_t size) override;
    void forgetRecord() override { m_record = nullptr; }

    // False when no chunk is present.
    bool hasChunks();

private:
    std::string chunkPath(unsigned number) const;
    // The descriptor of chunk n, opened when needed; -1 when it is missing.
    int chunkFd(unsigned number);

    const std::string m_folder;
    const uint64_t m_chunkBytes;
    FifoFileRecord* m_record;
    unsigned m_firstChunk;
    unsigned m_lastChunk;
    int m_fd;
    unsigned m_fdChunk;
};

#endif
