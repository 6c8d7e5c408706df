/*
 * Reads a signed text file from both ends: text lines forward from the first byte, trailer records
 * backward from the last. The constructor works out the text length once, and the later text
 * searches stop there. A trailer record is, from low to high address, L content bytes, a two-byte
 * big-endian L and a type byte; type 0 ends the text and type 1 is a signature. Values are handed
 * out as unterminated pointers into the caller's bytes, while list items are copied out and
 * terminated.
 */
#include "update/DCF.h"

#include <cstring>

// tag() takes the first entry whose key begins with the line's key, so the order counts:
// "Version=" has to meet entry 2 before the two longer range keys, and "Target=" entry 0 before
// "TargetAbsolute". The null key ends the search.
const DCF::TagEntry DCF::tags[DCF::TAG_COUNT + 1] = {
    {"Target", 0},           {"TargetAbsolute", 1},       {"Version", 2},          {"CodeSize", 3},
    {"Load", 4},             {"Address", 5},              {"Authentication", 6},   {"SourceStart", 7},
    {"SourceEnd", 8},        {"SourceAuthentication", 9}, {"Reason", 10},          {"LangReason", 11},
    {"Permission", 12},      {"WriteMode", 13},           {"Customers", 14},       {"VersionRangeMin", 15},
    {"VersionRangeMax", 16}, {"Countries", 17},           {"DeviceID", 18},        {"End", 19},
    {nullptr, 20}};

namespace {

const char kTarget[] = "Target=";
const size_t kTargetLength = sizeof kTarget - 1;
const char kVersion[] = "Version=";
const size_t kVersionLength = sizeof kVersion - 1;

unsigned read16(const unsigned char* bytes) { return static_cast<unsigned>(bytes[0]) << 8 | bytes[1]; }

// Gives null for an empty range, so a caller may pass a position that has just reached the end of
// the text.
const unsigned char* findByte(const unsigned char* from, const unsigned char* end, unsigned char byte) {
    if (from >= end) return nullptr;
    return static_cast<const unsigned char*>(memchr(from, byte, static_cast<size_t>(end - from)));
}

// Needs at <= end, because the difference is cast to an unsigned size.
bool startsWith(const unsigned char* at, const unsigned char* end, const char* text) {
    size_t length = strlen(text);
    return static_cast<size_t>(end - at) >= length && memcmp(at, text, length) == 0;
}

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// ---- Signature records ----

unsigned DCF::Signature::recordL() const { return read16(m_type - 2); }

unsigned DCF::Signature::length() const { return m_type == nullptr ? 0 : recordL() + 3; }

unsigned char DCF::Signature::keyNo() const { return m_type == nullptr ? 255 : *(m_type - 3); }

// signature() refuses a record with L = 0, so L - 1 cannot wrap for the records it returns.
unsigned DCF::Signature::signatureLength() const { return m_type == nullptr ? 0 : recordL() - 1; }

// The content holds the signature first and the key number last. With L = 129 the body starts 131
// bytes before the type byte and runs for 128 bytes; the key number follows, 3 bytes before the
// type byte.
const unsigned char* DCF::Signature::signatureBody() const {
    return m_type == nullptr ? nullptr : m_type - 2 - recordL();
}

// ---- The view ----

DCF::DCF(const unsigned char* data, unsigned int length)
    : m_data(data), m_length(data == nullptr ? 0 : length), m_textLength(0) {
    m_textLength = computeTextLength();
}

// Walks the trailer backwards to its end-of-text record. A chain that runs past the start, an
// end-of-text record within the first four bytes, or one whose length reaches into the trailer
// makes the whole file text.
unsigned DCF::computeTextLength() const {
    // Such a file has no room for a record. Null data has length 0 and leaves here too, before a
    // byte is read.
    if (m_length <= 1) return m_length;
    long index = static_cast<long>(m_length) - 1;
    while (index > 0) {
        if (m_data[index] != 0) {
            if (index < 2) return m_length;
            // Steps over the content, the two length bytes and the type byte, onto the type byte
            // of the record before. In a 171-byte file a last record with L = 65 leads from index
            // 170 to 102.
            index -= static_cast<long>(read16(m_data + index - 2)) + 3;
            if (index <= 0) return m_length;
            continue;
        }
        if (index < 4) return m_length;
        // Here the two bytes are the length of the text itself, not of a content. With the
        // record's type byte at index 102, a value of 100 is accepted, as the text then ends just
        // before the length bytes; 101 would overlap them.
        unsigned text = read16(m_data + index - 2);
        return static_cast<long>(text) <= index - 2 ? text : m_length;
    }
    return m_length;
}

DCF::Signature DCF::signature(int n) const {
    // Equal lengths mean that no trailer was recognised. Counting starts at the end of the file:
    // signature 0 is the one nearest the last byte.
    if (m_textLength >= m_length || n < 0) return Signature();
    long index = static_cast<long>(m_length) - 1;
    while (index > static_cast<long>(m_textLength)) {
        if (index < 2) return Signature();
        unsigned type = m_data[index];
        if (type == 0) return Signature();
        unsigned l = read16(m_data + index - 2);
        long start = index - 2 - static_cast<long>(l);
        // A record that reaches into the text is no record.
        if (start < static_cast<long>(m_textLength)) return Signature();
        // Only type 1 counts against n; records of other types are stepped over.
        if (type == 1) {
            // A signature record needs its key-number byte: L below 1 signs nothing.
            if (l < 1) return Signature();
            if (n == 0) return Signature(m_data + index);
            --n;
        }
        index = start - 1;
    }
    return Signature();
}

const unsigned char* DCF::name() const {
    if (m_length < kTargetLength || !startsWith(m_data, m_data + m_textLength, kTarget)) return nullptr;
    return m_data + kTargetLength;
}

// number is written only on success, so a caller's preset value survives a failure. Reading stops
// at the first character that is no digit of the base: "12ab" gives 12 and "0x1F" gives 31, while
// "0x" alone fails.
bool DCF::readNumber(const unsigned char* value, unsigned long& number) const {
    const unsigned char* end = m_data + m_textLength;
    if (value == nullptr || value < m_data || value > end) return false;
    const unsigned char* at = value;
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    unsigned base = 10;
    if (end - at >= 2 && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
        base = 16;
        at += 2;
    }
    unsigned long result = 0;
    bool any = false;
    for (; at < end; ++at) {
        int digit = hexDigit(*at);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
        result = result * base + static_cast<unsigned>(digit);
        if (result > 0xFFFFFFFFul) return false;
        any = true;
    }
    if (any) number = result;
    return any;
}

// Looks at the second line only; a "Version" line further down is not found.
unsigned long DCF::version() const {
    const unsigned char* end = m_data + m_textLength;
    const unsigned char* feed = findByte(m_data, end, '\n');
    if (feed == nullptr) return 0;
    const unsigned char* line = feed + 1;
    if (!startsWith(line, end, kVersion)) return 0;
    unsigned long number = 0;
    return readNumber(line + kVersionLength, number) ? number : 0;
}

unsigned long DCF::oui() const {
    const unsigned char* value = name();
    if (value == nullptr) return 0;
    const unsigned char* end = m_data + m_textLength;
    unsigned long result = 0;
    // Passes one byte, the "/", without testing it. Fewer than six digits are accepted: "/00D0AB"
    // and "/D0AB" both give 53419.
    const unsigned char* at = value + 1;
    for (int count = 0; count < 6 && at < end && hexDigit(*at) >= 0; ++count, ++at) {
        result = result * 16 + static_cast<unsigned>(hexDigit(*at));
    }
    return result;
}

const unsigned char* DCF::findValue(const char* key) const {
    const unsigned char* end = m_data + m_textLength;
    size_t keyLength = strlen(key);
    for (const unsigned char* line = m_data; line < end;) {
        // The strict comparison leaves room for the "=", and testing for it keeps out longer keys
        // that merely begin with this one.
        if (static_cast<size_t>(end - line) > keyLength && memcmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
            return line + keyLength + 1;
        }
        const unsigned char* feed = findByte(line, end, '\n');
        if (feed == nullptr) break;
        line = feed + 1;
    }
    return nullptr;
}

int DCF::listItem(const char* key, int n, char* out) const {
    if (out == nullptr || n < 0) return 0;
    const unsigned char* list = findValue(key);
    if (list == nullptr) return 0;
    const unsigned char* end = m_data + m_textLength;
    const unsigned char* feed = findByte(list, end, '\n');
    // The byte before the line feed (the CR) ends the list.
    const unsigned char* bound = feed != nullptr ? feed - 1 : end;
    // An empty list ends here: in "Customers=" followed by CR and line feed, bound equals list.
    if (bound <= list) return 0;
    const unsigned char* item = list;
    for (int skipped = 0; skipped < n; ++skipped) {
        const unsigned char* comma = findByte(item, bound, ',');
        if (comma == nullptr) return 0;
        item = comma + 1;
    }
    const unsigned char* comma = findByte(item, bound, ',');
    const unsigned char* itemEnd = comma != nullptr ? comma : bound;
    size_t length = static_cast<size_t>(itemEnd - item);
    // The longest item is 1023 bytes, as the zero needs one. An empty item still counts: item 1 of
    // "A,,B" is an empty string with result 1.
    if (length >= ITEM_ROOM) return 0;
    memcpy(out, item, length);
    out[length] = '\0';
    return 1;
}

int DCF::customer(int n, char* out) const { return listItem("Customers", n, out); }

int DCF::country(int n, char* out) const { return listItem("Countries", n, out); }

int DCF::deviceID(int n, char* out) const { return listItem("DeviceID", n, out); }

bool DCF::versionRange(unsigned long& min, unsigned long& max) const {
    // Both keys are read whatever the first gives. A limit that is absent leaves its argument
    // untouched, so the caller has to preset both.
    bool gotMin = readNumber(findValue("VersionRangeMin"), min);
    bool gotMax = readNumber(findValue("VersionRangeMax"), max);
    return gotMin || gotMax;
}

// ---- Iterator ----

DCF::const_iterator& DCF::const_iterator::operator++() {
    const unsigned char* at = m_position;
    for (;;) {
        // Past the next line feed.
        while (at < m_end && *at != '\n') ++at;
        if (at < m_end) ++at;
        if (at >= m_end) break;
        // The first byte alone decides whether a line is skipped. Otherwise the position moves on
        // to the next capital, since the table's keys all begin with one.
        unsigned char first = *at;
        if (first == ' ' || first == '\t' || first == '\r' || first == '\n' || first == '#') {
            // A blank, comment or indented line is skipped whole (a bare line feed is passed at once).
            continue;
        }
        while (at < m_end && !isUpper(*at)) ++at;
        break;
    }
    // Stepping from the end stays at the end, so a loop that compares with end() finishes.
    m_position = at < m_end ? at : m_end;
    m_value = nullptr;
    return *this;
}

int DCF::const_iterator::tag() {
    m_value = nullptr;
    const unsigned char* feed = findByte(m_position, m_end, '\n');
    const unsigned char* equals = findByte(m_position, m_end, '=');
    // An "=" behind the line feed belongs to a later line, so this line has no key.
    if (equals == nullptr || feed == nullptr || feed < equals) {
        return startsWith(m_position, m_end, "End") ? TAG_END : TAG_NONE;
    }
    size_t keyLength = static_cast<size_t>(equals - m_position);
    if (keyLength == 0) return TAG_NONE;
    for (const TagEntry* entry = tags; entry->key != nullptr; ++entry) {
        if (strlen(entry->key) >= keyLength && memcmp(entry->key, m_position, keyLength) == 0) {
            m_value = equals + 1;
            return entry->tag;
        }
    }
    return TAG_NONE;
}
