/*
 * Reads several forms of timed text through one readPacket. While m_headerPending is set, a read
 * first runs skipHeader, which picks m_variant from the buffered bytes and moves past the header.
 * Entries then come from readBlankLineEntry for the two SUBVIEWER forms and from readBlock for the
 * others. Both leave the raw text in m_raw, hand back the times and advance the buffer past the
 * entry; removeFormatting turns m_raw into m_text, from which the packet is made.
 */
#include "media/framework/SubParser.h"

#include "media/framework/AnySource.h"
#include "media/framework/TextSubtitlePacket.h"

#include <cstring>

namespace Media {
namespace {

bool beginsWith(const TextLine& line, const char* text) {
    size_t n = std::strlen(text);
    return line.length() >= n && std::memcmp(line.begin, text, n) == 0;
}

bool hasAt(const TextLine& line, uint32_t offset, char c) { return line.length() > offset && line.begin[offset] == static_cast<uint8_t>(c); }

// hh:mm:ss.cc (hundredths)
bool parseCentiTime(const uint8_t* text, uint32_t length, char separator, uint32_t& ms) {
    char pattern[] = "99:99:99.99";
    pattern[8] = separator;
    if (!matchesPattern(text, length, pattern)) return false;
    // "00:01:02.50" gives 60000 + 2000 + 500 = 62500: the last two digits count tens of
    // milliseconds.
    ms = digitsValue(text, 2) * 3600000 + digitsValue(text + 3, 2) * 60000 + digitsValue(text + 6, 2) * 1000 + digitsValue(text + 9, 2) * 10;
    return true;
}

// [hh:mm:ss]
bool parseBracketTime(const TextLine& line, uint32_t& ms) {
    // "[00:01:02]" gives 62000; the bracket characters themselves are not compared.
    if (line.length() < 9 || !matchesPattern(line.begin + 1, line.length() - 1, "99:99:99")) return false;
    ms = digitsValue(line.begin + 1, 2) * 3600000 + digitsValue(line.begin + 4, 2) * 60000 + digitsValue(line.begin + 7, 2) * 1000;
    return true;
}

// {T hh:mm:ss:cc
bool parseBlockTime(const TextLine& line, uint32_t& ms) {
    // This form has a colon before the hundredths: "{T 00:00:05:20" gives 5200.
    return beginsWith(line, "{T ") && parseCentiTime(line.begin + 3, line.length() - 3, ':', ms);
}

void appendLines(const std::vector<TextLine>& lines, size_t from, size_t to, std::vector<uint8_t>& out) {
    out.clear();
    for (size_t i = from; i < to; ++i) {
        // Lines are joined by CR LF whatever line ends the file has; empty lines at the front add
        // nothing, as out is still empty then.
        if (!out.empty()) {
            out.push_back('\r');
            out.push_back('\n');
        }
        out.insert(out.end(), lines[i].begin, lines[i].end);
    }
}

}  // namespace

// Knows a form by the fixed order of its header lines; one that differs, or is cut short by
// length, is UNDECIDED.
SubParser::Variant SubParser::variantOf(const uint8_t* header, uint32_t length) {
    std::vector<TextLine> lines = splitLines(header, header + length);
    if (lines.empty()) return UNDECIDED;
    if (beginsWith(lines[0], "[INFORMATION]")) {
        static const char* const tags[] = {"[TITLE]", "[AUTHOR]", "[SOURCE]", "[PRG]", "[FILEPATH]", "[DELAY]", "[CD TRACK]", "[COMMENT]",
                                           "[END INFORMATION]", "[SUBTITLE]"};
        if (lines.size() < 12) return UNDECIDED;
        for (size_t i = 0; i < 10; ++i) {
            if (!beginsWith(lines[i + 1], tags[i])) return UNDECIDED;
        }
        // The next four '[' after the [SUBTITLE] line's first character.
        static const char* const styles[] = {"[COLF]", "[STYLE]", "[SIZE]", "[FONT]"};
        const uint8_t* p = lines[10].begin + 1;
        const uint8_t* end = header + length;
        size_t fontLine = 0;
        for (const char* style : styles) {
            while (p < end && *p != '[') ++p;
            size_t n = std::strlen(style);
            if (p + n > end || std::memcmp(p, style, n) != 0) return UNDECIDED;
            // One step past the '[', so that the next search starts behind it and p - 1 is the '['
            // of [FONT] when the loop ends. The four tags may share a line or be spread over
            // several.
            p += 1;
        }
        for (size_t i = 10; i < lines.size(); ++i) {
            if (lines[i].begin <= p - 1 && p - 1 < lines[i].end) fontLine = i;
        }
        if (fontLine == 0 || fontLine + 1 >= lines.size()) return UNDECIDED;
        const TextLine& time = lines[fontLine + 1];
        // Fits "00:00:01.00,00:00:03.50". Just the separators are tested here; parseCentiTime
        // checks the digits when the entry is read.
        if (!hasAt(time, 2, ':') || !hasAt(time, 5, ':') || !hasAt(time, 8, '.') || !hasAt(time, 11, ',') || !hasAt(time, 14, ':') ||
            !hasAt(time, 17, ':') || !hasAt(time, 20, '.'))
            return UNDECIDED;
        return SUBVIEWER_2;
    }
    if (beginsWith(lines[0], "[TITLE]")) {
        static const char* const tags[] = {"[AUTHOR]", "[SOURCE]", "[PRG]", "[FILEPATH]", "[DELAY]", "[CD TRACK]", "[BEGIN]"};
        if (lines.size() < 17) return UNDECIDED;
        for (size_t i = 0; i < 7; ++i) {
            if (!beginsWith(lines[2 + 2 * i], tags[i])) return UNDECIDED;
        }
        if (!hasAt(lines[16], 3, ':') || !hasAt(lines[16], 6, ':')) return UNDECIDED;
        return SUBVIEWER_1;
    }
    if (beginsWith(lines[0], "{HEAD")) {
        static const char* const keys[] = {"DISCID=", "DVDTITLE=", "CODEPAGE=", "FORMAT=", "LANG=",  "TITLE=",
                                           "ORIGINAL=", "AUTHOR=", "WEB=",     "INFO=",   "LICENSE="};
        if (lines.size() < 13) return UNDECIDED;
        for (size_t i = 0; i < 11; ++i) {
            if (!beginsWith(lines[i + 1], keys[i])) return UNDECIDED;
        }
        if (!beginsWith(lines[12], "}")) return UNDECIDED;
        return DVD_WITH_END;
    }
    return UNDECIDED;
}

bool SubParser::canParse(const char*, const uint8_t* header) {
    // Any header is taken: a file of another kind yields no entries.
    return header != nullptr;
}

AnyParser* SubParser::clone(AnySource* source) {
    SubParser* parser = new SubParser();
    if (!parser->bind(source)) {
        delete parser;
        return nullptr;
    }
    return parser;
}

bool SubParser::skipHeader() {
    if (m_buffer.valid() == 0 && !m_buffer.refill(m_source)) return false;
    const uint8_t* data = m_buffer.data() + m_buffer.position();
    uint32_t length = m_buffer.valid() - m_buffer.position();
    // Judged on what the buffer holds now, without a further refill, so the header has to lie
    // within it.
    m_variant = variantOf(data, length);
    m_headerPending = false;
    std::vector<TextLine> lines = splitLines(data, data + length);
    size_t skip = 0;
    if (m_variant == SUBVIEWER_2) {
        // This header has no fixed length: it ends with the line that holds [FONT].
        for (size_t i = 0; i < lines.size(); ++i) {
            const uint8_t* found = nullptr;
            for (const uint8_t* p = lines[i].begin; p + 6 <= lines[i].end; ++p) {
                if (std::memcmp(p, "[FONT]", 6) == 0) found = p;
            }
            if (found != nullptr) {
                skip = i + 1;
                break;
            }
        }
    } else if (m_variant == SUBVIEWER_1) {
        skip = 16;
    } else if (m_variant == DVD_WITH_END) {
        skip = 13;
    } else {
        // Undecided data is read as blocks from its first line, since readBlock passes over lines
        // outside blocks.
        m_variant = DVD_BLOCKS;
        return true;
    }
    if (skip == 0 || skip > lines.size()) return false;
    const uint8_t* after = skip < lines.size() ? lines[skip].begin : data + length;
    m_buffer.advance(static_cast<uint32_t>(after - data));
    return true;
}

bool SubParser::readBlankLineEntry(uint32_t& start, uint32_t& end) {
    uint32_t begin = 0;
    uint32_t stop = 0;
    uint32_t next = 0;
    if (!m_buffer.findBlankLineEntry(m_source, begin, stop, next)) return false;
    std::vector<TextLine> lines = splitLines(m_buffer.data() + begin, m_buffer.data() + stop);
    if (lines.empty()) return false;
    if (m_variant == SUBVIEWER_2) {
        if (!parseCentiTime(lines[0].begin, lines[0].length(), '.', start)) return false;
        end = start;
        // Two times of 11 characters and a comma make 23, so the end time begins at offset 12. A
        // shorter line, or an end that does not read, leaves the end at the start time.
        if (lines[0].length() >= 23) parseCentiTime(lines[0].begin + 12, lines[0].length() - 12, '.', end);
        appendLines(lines, 1, lines.size(), m_raw);
    } else {
        if (lines.size() < 2 || !parseBracketTime(lines[0], start)) return false;
        end = start;
        // "[00:00:05]", a text line and "[00:00:08]" give 5000 to 8000; just the one line between
        // is taken as text.
        if (lines.size() >= 3) parseBracketTime(lines[2], end);
        appendLines(lines, 1, 2, m_raw);
    }
    // The returns above come before this, so the buffer is not advanced past an entry that does
    // not read.
    m_buffer.advance(next - m_buffer.position());
    return true;
}

bool SubParser::readBlock(uint32_t& start, uint32_t& end) {
    for (;;) {
        m_buffer.skipLineEnds();
        const uint8_t* data = m_buffer.data() + m_buffer.position();
        const uint8_t* limit = m_buffer.data() + m_buffer.valid();
        std::vector<TextLine> lines = splitLines(data, limit);
        // A block: its time line, its text lines and a line beginning "}"; its end is the time of
        // the next block.
        size_t close = 0;
        bool complete = false;
        if (!lines.empty() && parseBlockTime(lines[0], start)) {
            for (size_t i = 1; i < lines.size(); ++i) {
                if (beginsWith(lines[i], "}")) {
                    close = i;
                    break;
                }
            }
            if (close > 0) {
                size_t following = close + 1;
                while (following < lines.size() && lines[following].length() == 0) ++following;
                uint32_t nextStart = 0;
                // A line that reaches the end of the buffered bytes may be cut off, so it counts
                // only when the file ends there too.
                bool lastLineWhole = following < lines.size() && (lines[following].end < limit || m_buffer.atEnd());
                if (following < lines.size() && lastLineWhole && parseBlockTime(lines[following], nextStart)) {
                    // If the next block opens with "{T 00:00:08:50", this one ends at 8500. That
                    // line is not consumed: it opens the block read next.
                    end = nextStart;
                    complete = true;
                } else if (m_buffer.atEnd()) {
                    end = start + LAST_BLOCK_MS;
                    complete = true;
                }
            }
        } else if (!lines.empty() && (lines[0].end < limit || m_buffer.atEnd())) {
            // A block whose time does not read ends the stream; lines outside blocks are passed.
            if (beginsWith(lines[0], "{T")) return false;
            const uint8_t* after = lines.size() > 1 ? lines[1].begin : limit;
            m_buffer.advance(static_cast<uint32_t>(after - data));
            continue;
        }
        if (complete) {
            appendLines(lines, 1, close, m_raw);
            const uint8_t* after = close + 1 < lines.size() ? lines[close + 1].begin : limit;
            m_buffer.advance(static_cast<uint32_t>(after - data));
            return true;
        }
        if (m_buffer.atEnd()) return false;
        // After a refill the loop splits the lines anew, since the old pointers cover just the
        // bytes held before.
        if (!m_buffer.refill(m_source) && !m_buffer.atEnd()) return false;
    }
}

AnyRawPacket* SubParser::readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) {
    if (m_source == nullptr || params == nullptr || params->indexForType(STREAM_SUBTITLE) != 0) return nullptr;
    if (m_headerPending && !skipHeader()) return nullptr;
    for (;;) {
        uint32_t start = 0;
        uint32_t end = 0;
        bool found = m_variant == SUBVIEWER_1 || m_variant == SUBVIEWER_2 ? readBlankLineEntry(start, end) : readBlock(start, end);
        if (!found) return nullptr;
        removeFormatting(m_raw.data(), static_cast<uint32_t>(m_raw.size()), m_text);
        // An empty block is the end mark of the one before it.
        if (m_text.empty()) continue;
        return TextSubtitlePacket::make<SubPacket>(allocator, m_text.data(), static_cast<uint32_t>(m_text.size()), start, end);
    }
}

// The target is not used: a seek goes back to the start of the source, and reading goes on from
// the first entry.
bool SubParser::seekTimeOffset(uint32_t) {
    if (m_source == nullptr || !m_source->seek(0, 0, AnySource::FROM_START)) return false;
    m_buffer.reset();
    // The header comes first again after the rewind, so the next readPacket has to pass it before
    // reading entries.
    m_headerPending = true;
    return true;
}

}  // namespace Media
