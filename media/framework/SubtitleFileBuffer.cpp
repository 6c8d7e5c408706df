/*
 * Keeps a sliding window over a subtitle source: the unread bytes lie between m_position and
 * m_valid, and refill moves them to the front before it reads more. findBlankLineEntry reports an
 * entry as offsets into that window and does not consume it; the offsets hold only until the next
 * refill. The free functions then work on such bytes: splitLines cuts them in place, digitsValue
 * relies on digits that matchesPattern can establish first, and removeFormatting makes a copy
 * without tags.
 */
#include "media/framework/SubtitleFileBuffer.h"

#include "media/framework/AnySource.h"
#include "media/framework/TextSubtitleParser.h"

#include <cstring>
#include <new>

namespace Media {

bool TextSubtitleParser::bind(AnySource* source) {
    // The rewind comes before the buffer is emptied, and m_source is set only when both succeeded.
    if (source == nullptr || !source->seek(0, 0, AnySource::FROM_START) || !m_buffer.allocate()) return false;
    m_source = source;
    return true;
}

bool SubtitleFileBuffer::allocate() {
    m_data.assign(m_capacity, 0);
    reset();
    m_started = false;
    return m_data.size() == m_capacity;
}

bool SubtitleFileBuffer::refill(AnySource* source) {
    if (source == nullptr || m_data.empty()) return false;
    uint32_t rest = m_valid - m_position;
    // The ranges may overlap, hence memmove. With position 700 and valid 1000, 300 bytes move to
    // the front and up to 700 new ones follow.
    if (rest > 0 && m_position > 0) std::memmove(m_data.data(), m_data.data() + m_position, rest);
    m_position = 0;
    m_valid = rest;
    // A buffer full of unread bytes fails without setting m_atEnd; findBlankLineEntry tells an
    // oversized entry from the end of the file by this.
    if (m_valid >= m_capacity) return false;
    uint32_t got = source->read(m_data.data() + m_valid, m_capacity - m_valid);
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    m_valid += got;
    if (!m_started) {
        m_started = true;
        if (m_valid >= 3 && m_data[0] == 0xEF && m_data[1] == 0xBB && m_data[2] == 0xBF) m_position = 3;
    }
    return true;
}

void SubtitleFileBuffer::skipLineEnds() {
    while (m_position < m_valid && (m_data[m_position] == '\r' || m_data[m_position] == '\n')) ++m_position;
}

bool SubtitleFileBuffer::findBlankLineEntry(AnySource* source, uint32_t& begin, uint32_t& end, uint32_t& next) {
    // Each refill adds bytes or ends (the end of the file, or a buffer full of one entry).
    for (;;) {
        skipLineEnds();
        const uint8_t* bytes = m_data.data();
        uint32_t from = m_position;
        uint32_t valid = m_valid;
        // The entry ends at the first blank line (LF, optional CR, LF).
        for (uint32_t i = from; i < valid; ++i) {
            // In "a CR LF CR LF b" the LF at 2 ends the entry and next is 5. The CR at 1 stays
            // inside [0, 2) and is taken off by splitLines.
            if (bytes[i] != '\n') continue;
            uint32_t j = i + 1;
            if (j < valid && bytes[j] == '\r') ++j;
            if (j < valid && bytes[j] == '\n') {
                begin = from;
                end = i;
                next = j + 1;
                return true;
            }
        }
        if (m_atEnd) {
            // The last entry of a file may end without a blank line.
            if (from >= valid) return false;
            begin = from;
            end = valid;
            next = valid;
            return true;
        }
        // Reaching the end is no failure yet: one more pass returns the remaining bytes as the
        // last entry. The offsets are read afresh in each pass because refill moves the data.
        if (!refill(source) && !m_atEnd) return false;
    }
}

std::vector<TextLine> splitLines(const uint8_t* begin, const uint8_t* end) {
    std::vector<TextLine> lines;
    const uint8_t* start = begin;
    for (const uint8_t* p = begin; p < end; ++p) {
        if (*p != '\n') continue;
        const uint8_t* lineEnd = p;
        if (lineEnd > start && lineEnd[-1] == '\r') --lineEnd;
        lines.push_back({start, lineEnd});
        start = p + 1;
    }
    // A last line without LF still counts, while text that ends in LF gives no extra empty line.
    if (start < end) {
        const uint8_t* lineEnd = end;
        if (lineEnd > start && lineEnd[-1] == '\r') --lineEnd;
        lines.push_back({start, lineEnd});
    }
    return lines;
}

bool matchesPattern(const uint8_t* text, uint32_t length, const char* pattern) {
    uint32_t n = static_cast<uint32_t>(std::strlen(pattern));
    if (length < n) return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (pattern[i] == '9') {
            if (text[i] < '0' || text[i] > '9') return false;
        } else if (text[i] != static_cast<uint8_t>(pattern[i])) {
            return false;
        }
    }
    return true;
}

uint32_t digitsValue(const uint8_t* text, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    return value;
}

// Either closing character ends either kind of tag, so "<b}x" gives "x". A tag left open drops the
// rest of the text, and a closing character outside a tag is kept.
void removeFormatting(const uint8_t* text, uint32_t length, std::vector<uint8_t>& out) {
    out.clear();
    bool inTag = false;
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t c = text[i];
        if (inTag) {
            if (c == '>' || c == '}') inTag = false;
            continue;
        }
        if (c == '<' || c == '{') {
            inTag = true;
            continue;
        }
        out.push_back(c);
    }
}

}  // namespace Media
