// PlaybackFile: a recorded stream opened for the playback engine (RecordingPlayback): a single
// transport-stream file, optionally with a navigation index, or the chunk files of a
// ChunkedFileRecord with their index; the chunks of a time-shift record are read as the
// FifoFileRecord keeps them. A file that is still being written is read as far as it goes: the
// bounds and the index grow when asked again.
//
// Used by one playback at a time, on its thread.
#ifndef PLATFORM_CHIP_PLAYBACKFILE_H
#define PLATFORM_CHIP_PLAYBACKFILE_H

#include "platform/chip/NavigationIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class FifoFileRecord;

class PlaybackFile {
public:
    // A single file; indexPath empty for none. Null when the file cannot be opened (an index that
    // cannot be read is left out).
    static PlaybackFile* openPosix(const std::string& dataPath, const std::string& indexPath);
    // A chunked recording: null when its index cannot be read or it has no chunk.
    static PlaybackFile* openChunked(const std::string& dataFolder, const std::string& indexPath);
    // The chunks a time-shift record keeps (its positions tell where they start).
    static PlaybackFile* openFifo(const std::string& dataFolder, const std::string& indexPath, FifoFileRecord* record);

    virtual ~PlaybackFile() = default;

    // The stream bytes readable now: [*first, *end).
    virtual void bounds(uint64_t* first, uint64_t* end) = 0;
    // Reads from a stream offset; the count read (0 at the end), -1 on an error (a chunk gone).
    virtual long read(uint64_t offset, uint8_t* buffer, size_t size) = 0;

    // The time-shift record a file follows is going away: from now on the chunks present tell
    // where the data starts.
    virtual void forgetRecord() {}

    // The data is still arriving (a network download): the engine waits at its end instead of
    // ending the stream.
    virtual bool growing() { return false; }

    // The navigation index, null when there is none; refreshIndex takes in new entries.
    NavigationIndex* index() const { return m_index.get(); }
    virtual void refreshIndex() {
        if (m_index) m_index->refresh();
    }

protected:
    PlaybackFile() = default;

    std::unique_ptr<NavigationIndex> m_index;

private:
    PlaybackFile(const PlaybackFile&) = delete;
    PlaybackFile& operator=(const PlaybackFile&) = delete;
};

#endif
