// NavigationIndex: the navigation index of a recording as the chip's records write it and its
// playbacks read it (on the box, the "<name>.rec.nav" file beside the recording's data). Our own
// format, little-endian:
//
//   header, 32 bytes:
//     0  4  "QNAV"
//     4  2  format version, 1
//     6  2  header size, 32
//     8  2  entry size, 24
//    10  2  flags: bit 0 the data is kept in chunk files
//    12  4  0
//    16  8  bytes per data chunk (0 for a single data file)
//    24  8  the offset in the stream where the recording starts: 0, or where a crop or the
//           conversion of a time-shift cut away what came before (its entries stay in the file)
//   then one entry per indexed unit (a picture of the video PID, or a PES packet of an audio PID
//   indexed as "other"), in stream order, 24 bytes each:
//     0  8  offset in the stream of the transport packet where the unit's PES starts
//     8  8  its timestamp: the DTS when the PES has one, else the PTS (33 bits)
//    16  4  its time in ms since the first entry's timestamp (timestamps unwrapped)
//    20  4  flags: bit 0 random access point (a sequence header, an IDR picture or a sequence
//           parameter set, the random-access indicator of the adaptation field, or any audio
//           unit)
// A reader takes the whole entries present, so it can follow an index that is still being
// written. It leaves out the entries before the start offset and counts the times of the others
// from the first of them. Times are those of the stream, not of the wall clock: a recording made faster than
// real time has the duration of its stream.
#ifndef PLATFORM_CHIP_NAVIGATIONINDEX_H
#define PLATFORM_CHIP_NAVIGATIONINDEX_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct NavigationEntry {
    uint64_t offset;
    uint64_t timestamp;
    uint32_t timeMs;
    uint32_t flags;
};

class NavigationIndex {
public:
    enum { HEADER_BYTES = 32, ENTRY_BYTES = 24, VERSION = 1 };
    enum { FLAG_CHUNKED = 1 };
    enum { ENTRY_RANDOM_ACCESS = 1 };

    struct Header {
        unsigned flags;
        uint64_t chunkBytes;
        uint64_t startOffset = 0;
    };

    static void encodeHeader(const Header& header, uint8_t* bytes);
    // False when the bytes are not a header of this format.
    static bool decodeHeader(const uint8_t* bytes, Header* header);
    static void encodeEntry(const NavigationEntry& entry, uint8_t* bytes);
    static void decodeEntry(const uint8_t* bytes, NavigationEntry* entry);

    // Moves the start of the recording of an index file on to offset (written in place and
    // synced: the entries before it drop out of every reader opened from now on); false when the
    // file is not an index or the offset is not after the present start.
    static bool setStartOffset(const std::string& path, uint64_t offset);

    // Reads an index file; refresh() takes in what was appended since.
    explicit NavigationIndex(const std::string& path);
    // An index kept in memory (of a stream the playback engine made itself); it does not grow.
    explicit NavigationIndex(std::vector<NavigationEntry> entries);
    ~NavigationIndex();

    // False when the file cannot be opened or its header is not of this format.
    bool valid() const { return m_valid; }
    const Header& header() const { return m_header; }
    // Reads the whole entries appended since the last call; false when the file is not valid.
    bool refresh();

    // Entries of an index kept in memory that grows (of a stream still arriving), in stream order.
    void append(const std::vector<NavigationEntry>& entries) { m_entries.insert(m_entries.end(), entries.begin(), entries.end()); }

    const std::vector<NavigationEntry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }
    // The last random-access entry at or before timeMs among those at or after minOffset; the
    // first random-access entry at or after minOffset when none is earlier. Null when none.
    const NavigationEntry* randomAccessAtOrBefore(uint32_t timeMs, uint64_t minOffset) const;
    // The first random-access entry after the offset, null when none.
    const NavigationEntry* randomAccessAfter(uint64_t offset) const;
    // The first entry at or after the offset, null when none.
    const NavigationEntry* firstAtOrAfter(uint64_t offset) const;

private:
    NavigationIndex(const NavigationIndex&) = delete;
    NavigationIndex& operator=(const NavigationIndex&) = delete;

    std::string m_path;
    FILE* m_file;
    bool m_valid;
    Header m_header;
    uint64_t m_readBytes;  // bytes of the file taken in, header included
    bool m_haveBase = false;
    uint32_t m_baseMs = 0;  // the time of the first entry at or after the start offset
    std::vector<NavigationEntry> m_entries;
};

#endif
