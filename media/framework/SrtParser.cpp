/*
 * Reads subtitle entries one at a time from a text buffer refilled from the source. findEntry
 * gives the bounds of an entry, parseEntry reads its times and text from those bytes, and
 * readPacket and seekTimeOffset then advance the buffer to the next one. canParse and clone work
 * on an object without a source; reading and seeking need one that clone has bound.
 */
#include "media/framework/SrtParser.h"

#include "media/framework/AnySource.h"
#include "media/framework/TextSubtitlePacket.h"

#include <cstring>

namespace Media {
namespace {

// hh:mm:ss,mmm (a point is taken for the comma too).
bool parseSrtTime(const uint8_t* text, uint32_t length, uint32_t& ms) {
    // The length test keeps the reads at offsets 8 to 11 inside the line.
    if (!matchesPattern(text, length, "99:99:99") || length < 12 || (text[8] != ',' && text[8] != '.') ||
        !matchesPattern(text + 9, length - 9, "999"))
        return false;
    // "00:01:02,500" gives 60000 + 2000 + 500 = 62500; with two-digit hours the sum stays well
    // within 32 bits.
    ms = digitsValue(text, 2) * 3600000 + digitsValue(text + 3, 2) * 60000 + digitsValue(text + 6, 2) * 1000 + digitsValue(text + 9, 3);
    return true;
}

bool isTimeLine(const uint8_t* text, uint32_t length) {
    uint32_t start = 0;
    if (!parseSrtTime(text, length, start)) return false;
    uint32_t i = 12;
    while (i < length && text[i] == ' ') ++i;
    // The end time is not looked at, just as parseEntry accepts an entry whose end does not read.
    return length - i >= 3 && std::memcmp(text + i, "-->", 3) == 0;
}

}  // namespace

bool SrtParser::parseEntry(const uint8_t* begin, const uint8_t* end, Entry& entry) {
    // readPacket uses the same m_entry for each packet, so the text of the one before has to go
    // first.
    entry.text.clear();
    std::vector<TextLine> lines = splitLines(begin, end);
    // The counter line, then the time line.
    if (lines.size() < 2) return false;
    const TextLine& time = lines[1];
    if (!parseSrtTime(time.begin, time.length(), entry.start)) return false;
    // Stays in force when the end time does not read: the entry then ends where it starts.
    entry.end = entry.start;
    const uint8_t* arrow = nullptr;
    // The start time took 12 characters, so the search for the arrow begins right behind it.
    for (const uint8_t* p = time.begin + 12; p + 3 <= time.end; ++p) {
        if (std::memcmp(p, "-->", 3) == 0) {
            arrow = p + 3;
            break;
        }
    }
    if (arrow == nullptr) return false;
    while (arrow < time.end && *arrow == ' ') ++arrow;
    uint32_t stop = 0;
    if (parseSrtTime(arrow, static_cast<uint32_t>(time.end - arrow), stop)) entry.end = stop;
    if (lines.size() > 2) {
        // The text keeps its own line breaks as the file has them.
        const uint8_t* textBegin = lines[2].begin;
        // The lines point into one run of bytes, so the text is taken whole, from the third line
        // to the end of the last.
        const uint8_t* textEnd = lines.back().end;
        removeFormatting(textBegin, static_cast<uint32_t>(textEnd - textBegin), entry.text);
    }
    return true;
}

bool SrtParser::canParse(const char*, const uint8_t* header) {
    if (header == nullptr) return false;
    uint32_t length = 0;
    while (length < PARSER_HEADER_SIZE && header[length] != 0) ++length;
    uint32_t i = 0;
    // A UTF-8 byte order mark may stand before the first counter.
    if (length >= 3 && header[0] == 0xEF && header[1] == 0xBB && header[2] == 0xBF) i = 3;
    while (i < length && (header[i] == '\r' || header[i] == '\n')) ++i;
    uint32_t digits = 0;
    while (i < length && header[i] >= '0' && header[i] <= '9') {
        ++i;
        ++digits;
    }
    if (digits == 0 || digits > 9) return false;
    while (i < length && header[i] == ' ') ++i;
    if (i < length && header[i] == '\r') ++i;
    if (i >= length || header[i] != '\n') return false;
    ++i;
    uint32_t lineEnd = i;
    while (lineEnd < length && header[lineEnd] != '\n') ++lineEnd;
    // The time line must end within the header; one that is cut off is not accepted.
    if (lineEnd >= length) return false;
    return isTimeLine(header + i, lineEnd - i);
}

AnyParser* SrtParser::clone(AnySource* source) {
    SrtParser* parser = new SrtParser();
    if (!parser->bind(source)) {
        delete parser;
        return nullptr;
    }
    return parser;
}

bool SrtParser::findEntry(uint32_t& begin, uint32_t& end, uint32_t& next) { return m_buffer.findBlankLineEntry(m_source, begin, end, next); }

bool SrtParser::currentEntryTime(uint32_t& time) {
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t next = 0;
    if (!findEntry(begin, end, next)) return false;
    Entry entry;
    // An entry without a readable time still exists, so the answer is true with NO_TIME.
    time = parseEntry(m_buffer.data() + begin, m_buffer.data() + end, entry) ? entry.start : NO_TIME;
    return true;
}

AnyRawPacket* SrtParser::readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) {
    if (m_source == nullptr || params == nullptr || params->indexForType(STREAM_SUBTITLE) != 0) return nullptr;
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t next = 0;
    if (!findEntry(begin, end, next)) return nullptr;
    // An entry that cannot be parsed ends the stream there.
    if (!parseEntry(m_buffer.data() + begin, m_buffer.data() + end, m_entry)) return nullptr;
    SrtPacket* packet = TextSubtitlePacket::make<SrtPacket>(allocator, m_entry.text.data(), static_cast<uint32_t>(m_entry.text.size()),
                                                          m_entry.start, m_entry.end);
    if (packet == nullptr) return nullptr;
    // Advancing comes last, so that after a packet could not be made the next call reads the same
    // entry again.
    m_buffer.advance(next - m_buffer.position());
    return packet;
}

bool SrtParser::seekTimeOffset(uint32_t ms) {
    // The next entry read is the first whose start is at or after the target (an entry whose time
    // does not read counts as later than any); a target of 0 is the first entry.
    if (m_source == nullptr) return false;
    uint32_t time = NO_TIME;
    // With an entry starting at 5000 next, a target of 4000 rewinds, while 7000 searches on from
    // here. When no entry is left, the search also begins again at the start.
    if (!currentEntryTime(time) || time == NO_TIME || ms < time) {
        m_buffer.reset();
        if (!m_source->seek(0, 0, AnySource::FROM_START)) return false;
    }
    for (;;) {
        uint32_t begin = 0;
        uint32_t end = 0;
        uint32_t next = 0;
        if (!findEntry(begin, end, next)) return false;
        Entry entry;
        time = parseEntry(m_buffer.data() + begin, m_buffer.data() + end, entry) ? entry.start : NO_TIME;
        // The search also stops at an entry whose time does not read, and readPacket then returns
        // null there.
        if (time >= ms) return true;
        m_buffer.advance(next - m_buffer.position());
    }
}

}  // namespace Media
