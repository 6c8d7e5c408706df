// ChunkedFileRecord: a recording kept as a folder of chunk files with its navigation index beside
// it. Chunk n holds the stream bytes from n × chunk size on, in "<folder>/chunk-NNNNNN.ts" (six
// decimal digits); joined in order they are the recorded transport stream. The chunk size is a
// whole number of 752-byte units (4 transport packets, 47 AES blocks), so that a chunk starts on a
// packet and on a cipher block; the index header records it. The folder is made when missing and
// the index is written anew.
//
// Writes fail with the errno of the system (ENOSPC when the disk is full), or with the one a test
// injects for every record (injectWriteError).
#ifndef PLATFORM_CHIP_CHUNKEDFILERECORD_H
#define PLATFORM_CHIP_CHUNKEDFILERECORD_H

#include "platform/chip/AnyRecordFile.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

class ChunkedFileRecord : public AnyRecordFile {
public:
    enum { CHUNK_UNIT = 752 };
    static const uint64_t DEFAULT_CHUNK_BYTES = 752ull * 8192;

    // Null when the folder or the index cannot be made. chunkBytes 0 takes the default; others
    // are rounded down to whole units (at least one).
    static ChunkedFileRecord* open(const std::string& dataFolder, const std::string& indexPath, uint64_t chunkBytes = 0);
    ~ChunkedFileRecord() override;

    // "chunk-000012.ts" for chunk 12.
    static std::string chunkName(unsigned number);
    // The size chunkBytes is rounded to (the default for 0).
    static uint64_t roundChunkBytes(uint64_t chunkBytes);

    // Tests: the chunk size of records opened with 0 from now on (0: the built-in default); the
    // errno every write fails with from now on (0: none).
    static void setDefaultChunkBytes(uint64_t chunkBytes);
    static void injectWriteError(int error);

    int writeData(const uint8_t* data, size_t size) override;
    int writeIndex(const NavigationEntry* entries, size_t count) override;
    uint64_t bytesWritten() const override;

    const std::string& folder() const { return m_folder; }
    uint64_t chunkBytes() const { return m_chunkBytes; }

protected:
    ChunkedFileRecord(const std::string& dataFolder, uint64_t chunkBytes);
    bool openFiles(const std::string& indexPath);
    // After entries reached the index (on the writer thread).
    virtual void entriesWritten(const NavigationEntry* entries, size_t count);

private:
    ChunkedFileRecord(const ChunkedFileRecord&) = delete;
    ChunkedFileRecord& operator=(const ChunkedFileRecord&) = delete;

    // Opens chunk n for writing (closing the one before); an errno or 0.
    int openChunk(unsigned number);

    const std::string m_folder;
    const uint64_t m_chunkBytes;
    FILE* m_index;
    int m_chunkFd;
    unsigned m_chunkNumber;
    mutable std::mutex m_mutex;  // guards m_written, read by other threads
    uint64_t m_written;
};

#endif
