// The buffer through which the subtitle file parsers read their source, and the text helpers they
// share: time fields and the removal of formatting tags.
#ifndef MEDIA_FRAMEWORK_SUBTITLEFILEBUFFER_H
#define MEDIA_FRAMEWORK_SUBTITLEFILEBUFFER_H

#include <cstdint>
#include <vector>

namespace Media {

class AnySource;

class SubtitleFileBuffer {
public:
    explicit SubtitleFileBuffer(uint32_t capacity) : m_capacity(capacity) {}
    bool allocate();
    // Forgets the contents (after a rewind of the source).
    void reset() {
        m_valid = 0;
        m_position = 0;
        m_atEnd = false;
    }
    // Moves the unread rest to the start and fills the remainder from the source; true when at
    // least one byte came.
    bool refill(AnySource* source);
    const uint8_t* data() const { return m_data.data(); }
    uint32_t position() const { return m_position; }
    uint32_t valid() const { return m_valid; }
    bool atEnd() const { return m_atEnd; }
    bool full() const { return m_position == 0 && m_valid == m_capacity; }
    void advance(uint32_t bytes) { m_position = bytes >= m_valid - m_position ? m_valid : m_position + bytes; }
    // Skips CR, LF (and a UTF-8 byte-order mark at the very start of the file).
    void skipLineEnds();
    // The entry at the position up to the first blank line (LF, optional CR, LF), refilling once
    // when needed: [begin, end) and where the next one is looked for. The last entry of a file may
    // end without a blank line. False at the end of the file, or for an entry longer than the
    // buffer.
    bool findBlankLineEntry(AnySource* source, uint32_t& begin, uint32_t& end, uint32_t& next);

private:
    uint32_t m_capacity;
    std::vector<uint8_t> m_data;
    uint32_t m_valid = 0;
    uint32_t m_position = 0;
    bool m_atEnd = false;
    bool m_started = false;
};

// One line of an entry: [begin, end) without its CR LF or LF.
struct TextLine {
    const uint8_t* begin;
    const uint8_t* end;
    uint32_t length() const { return static_cast<uint32_t>(end - begin); }
};
// Splits [begin, end) into lines.
std::vector<TextLine> splitLines(const uint8_t* begin, const uint8_t* end);
// True when the bytes at text (within length) start with the pattern ("9" stands for a digit,
// any other character for itself).
bool matchesPattern(const uint8_t* text, uint32_t length, const char* pattern);
// The value of count digits at text.
uint32_t digitsValue(const uint8_t* text, int count);
// Copies text without everything from a '<' or '{' up to and including the next '>' or '}'; line
// breaks stay.
void removeFormatting(const uint8_t* text, uint32_t length, std::vector<uint8_t>& out);

}  // namespace Media

#endif
