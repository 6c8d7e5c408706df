// FifoFileRecord: the time-shift record: chunk files as ChunkedFileRecord writes them, of which
// only the last interval is kept. Once the newest entry of the index lies more than the interval
// after the last entry of the oldest chunk, that chunk's file is deleted (never the chunk being
// written). The index keeps every entry; a playback skips those before the first kept chunk.
//
// Its positions are read from other threads (a playback following it) under its own lock.
#ifndef PLATFORM_CHIP_FIFOFILERECORD_H
#define PLATFORM_CHIP_FIFOFILERECORD_H

#include "platform/chip/ChunkedFileRecord.h"

#include <deque>

class FifoFileRecord : public ChunkedFileRecord {
public:
    struct Settings {
        unsigned intervalSeconds;  // kept at least this long
        uint64_t dataChunkBytes;   // rounded as ChunkedFileRecord rounds it
        uint64_t indexChunkBytes;  // kept as given: the index is one file
    };

    struct Position {
        uint64_t offset;  // in the stream
        uint32_t timeMs;  // in the index's time
    };

    // Null when the folder or the index cannot be made.
    static FifoFileRecord* open(const std::string& dataFolder, const std::string& indexPath, const Settings& settings);

    Settings settings() const { return m_settings; }
    // The first kept entry and the newest; false while the index has none.
    bool getPosition(Position* first, Position* last) const;
    // The stream offset where the kept data starts.
    uint64_t firstKeptOffset() const;
    // From now on every chunk is kept: the time-shift becomes an ordinary recording of what it
    // holds and all that follows. The stream offset where the kept data starts and the time of
    // its first entry (0 while the index has none).
    void keepAll(uint64_t* firstOffset, uint32_t* firstTimeMs);

private:
    struct Chunk {
        unsigned number;
        bool haveEntries;
        uint32_t lastTimeMs;
    };

    FifoFileRecord(const std::string& dataFolder, const Settings& settings);
    void entriesWritten(const NavigationEntry* entries, size_t count) override;

    const Settings m_settings;
    mutable std::mutex m_fifoMutex;  // guards the fields below
    std::deque<Chunk> m_chunks;      // kept chunks, oldest first
    std::deque<NavigationEntry> m_entries;  // the entries of the kept chunks
    bool m_keepAll = false;
};

#endif
