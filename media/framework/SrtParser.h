// The SubRip (.srt) parser: numbered entries of a time line "hh:mm:ss,mmm --> hh:mm:ss,mmm" and
// text lines, separated by blank lines, with CR LF or LF line ends.
#ifndef MEDIA_FRAMEWORK_SRTPARSER_H
#define MEDIA_FRAMEWORK_SRTPARSER_H

#include "media/framework/TextSubtitleParser.h"

#include <vector>

namespace Media {

class SrtParser : public TextSubtitleParser {
public:
    enum { BUFFER_SIZE = 8192, PACKET_MEMORY = 8192 };
    // A prototype (no source).
    SrtParser() : TextSubtitleParser(BUFFER_SIZE, PACKET_MEMORY) {}
    bool canParse(const char* mimeType, const uint8_t* header) override;
    AnyParser* clone(AnySource* source) override;
    AnyRawPacket* readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) override;
    bool seekTimeOffset(uint32_t ms) override;

    // One entry: its start and end, and its text with the formatting removed (empty when the
    // entry has none). False when the entry cannot be parsed.
    struct Entry {
        uint32_t start = NO_TIME;
        uint32_t end = NO_TIME;
        std::vector<uint8_t> text;
    };
    static bool parseEntry(const uint8_t* begin, const uint8_t* end, Entry& entry);

private:
    // The bounds of the entry at the buffer's position (refilling as needed); false at the end of
    // the file or for an entry longer than the buffer.
    bool findEntry(uint32_t& begin, uint32_t& end, uint32_t& next);
    // The start time of the entry at the position, or -1; false when there is no entry.
    bool currentEntryTime(uint32_t& time);

    bool m_haveEntry = false;
    Entry m_entry;
};

}  // namespace Media

#endif
