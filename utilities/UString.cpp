#include "utilities/UString.h"

#include "utilities/NeverFail.h"
#include "utilities/QuoltString.h"
#include "utilities/UTF8.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

char s_emptyUText[1] = {'\0'};

char* emptyText() { return s_emptyUText; }

inline unsigned char byteAt(const char* p) { return static_cast<unsigned char>(*p); }

// Bytes from one character's first byte to the next; never 0, so walks always move on.
inline unsigned stepOver(unsigned char first) {
    unsigned n = UTF8::char_length(first);
    return n != 0 ? n : 1;
}

// The character check on bytes just added to a text: every character must start with a byte
// that is neither NUL nor a continuation byte and must end within the added bytes. Each byte
// where no such character starts becomes '?', and the walk moves on by one byte.
void repairCharacters(char* current, char* end) {
    while (current < end) {
        unsigned char b = byteAt(current);
        unsigned n = UTF8::char_length(b);
        if (b != 0 && n != 0 && n <= static_cast<unsigned>(end - current)) {
            current += n;
        } else {
            *current = '?';
            ++current;
        }
    }
}

// Collects the pieces of a text being built: first to measure it, then to copy it. Every
// piece passes the character check on its own, as a separate append would.
struct Measure {
    unsigned length = 0;
    void operator()(const char*, unsigned n) { length += n; }
};

struct Copy {
    char* out;
    unsigned used = 0;
    explicit Copy(char* destination) : out(destination) {}
    void operator()(const char* bytes, unsigned n) {
        if (n == 0) return;
        memcpy(out + used, bytes, n);
        repairCharacters(out + used, out + used + n);
        used += n;
    }
};

// Walks a format template and hands the pieces of the result to sink; see UString::format.
template <typename Sink>
void expandTemplate(const char* t, unsigned length, const UString* const* arguments, unsigned count,
                    Sink& sink) {
    unsigned pos = 0;
    unsigned next = 1;
    while (pos < length) {
        const char* percent = static_cast<const char*>(memchr(t + pos, '%', length - pos));
        if (percent == nullptr) {
            sink(t + pos, length - pos);
            return;
        }
        unsigned at = static_cast<unsigned>(percent - t);
        sink(t + pos, at - pos);
        if (at + 1 >= length) return;  // a last "%" is dropped
        char c = t[at + 1];
        unsigned number;
        unsigned end;
        if (c == '%') {
            sink("%", 1);
            pos = at + 2;
            continue;
        } else if (c == 's') {
            number = next;
            end = at + 2;
        } else if (isdigit(static_cast<unsigned char>(c))) {
            unsigned i = at + 1;
            unsigned digits = 0;
            number = 0;
            while (i < length && digits < 3 && isdigit(static_cast<unsigned char>(t[i]))) {
                number = number * 10 + static_cast<unsigned>(t[i] - '0');
                ++i;
                ++digits;
            }
            if (i >= length || t[i] != '$') return;  // ends inside the digits, a fourth digit, no "$"
            ++i;
            if (i >= length || t[i] != 's') return;
            end = i + 1;
        } else {
            return;
        }
        if (number < 1 || number > count) return;
        const UString& argument = *arguments[number - 1];
        sink(argument.charArray(), argument.byteLength());
        next = number + 1;
        pos = end;
    }
}

}  // namespace

UString::UString() : m_byteLength(0), m_data(emptyText()) {}

UString::UString(const char* text) : UString() { append(text); }

UString::UString(const char* bytes, unsigned n) : UString() { appendBytes(bytes, n); }

UString::UString(const unsigned char* bytes, unsigned n) : UString() {
    appendBytes(reinterpret_cast<const char*>(bytes), n);
}

UString::UString(const UString& other) : UString() { appendBytes(other.m_data, other.m_byteLength); }

UString::UString(const UString& other, unsigned byteOffset, unsigned byteCount) : UString() {
    append(other, byteOffset, byteCount);
}

UString::~UString() { clear(); }

void UString::adopt(char* data, unsigned byteLength) {
    UString temporary;
    temporary.m_data = data;
    temporary.m_byteLength = byteLength;
    swap(temporary);
}

UString& UString::operator=(const UString& other) {
    if (this != &other) {
        UString copy(other);
        swap(copy);
    }
    return *this;
}

UString& UString::operator=(const char* text) {
    UString copy(text);
    swap(copy);
    return *this;
}

void UString::assign(const char* bytes, unsigned n) {
    UString copy(bytes, n);
    swap(copy);
}

void UString::swap(UString& other) {
    unsigned byteLength = m_byteLength;
    char* data = m_data;
    m_byteLength = other.m_byteLength;
    m_data = other.m_data;
    other.m_byteLength = byteLength;
    other.m_data = data;
}

void UString::clear() {
    if (m_data != emptyText()) delete[] m_data;
    m_data = emptyText();
    m_byteLength = 0;
}

// The one place bytes enter a text: copied behind the old bytes into a new array, checked,
// then swapped in. The source may lie inside this text: it is read before the old array goes.
void UString::appendBytes(const char* bytes, unsigned n) {
    if (n == 0 || bytes == nullptr) return;
    char* data = new (quolt::neverFail) char[m_byteLength + n + 1];
    memcpy(data, m_data, m_byteLength);
    memcpy(data + m_byteLength, bytes, n);
    repairCharacters(data + m_byteLength, data + m_byteLength + n);
    data[m_byteLength + n] = '\0';
    adopt(data, m_byteLength + n);
}

void UString::append(const char* bytes, unsigned n) { appendBytes(bytes, n); }

void UString::append(const unsigned char* bytes, unsigned n) { appendBytes(reinterpret_cast<const char*>(bytes), n); }

void UString::append(const char* text) {
    if (text != nullptr) appendBytes(text, static_cast<unsigned>(strlen(text)));
}

void UString::append(const UString& other) { appendBytes(other.m_data, other.m_byteLength); }

void UString::append(const UString& other, unsigned byteOffset, unsigned byteCount) {
    if (byteOffset >= other.m_byteLength) return;
    unsigned remaining = other.m_byteLength - byteOffset;
    appendBytes(other.m_data + byteOffset, byteCount < remaining ? byteCount : remaining);
}

UString& UString::operator+=(const char* text) {
    append(text);
    return *this;
}

UString& UString::operator+=(const UString& other) {
    append(other);
    return *this;
}

UString UString::fromInt(int value) {
    UString s;
    s << value;
    return s;
}

UString UString::fromUInt(unsigned value) {
    UString s;
    s << value;
    return s;
}

UString UString::fromDecimalDigit(int digit) {
    char c = (digit >= 0 && digit <= 9) ? static_cast<char>('0' + digit) : '0';
    return UString(&c, 1);
}

unsigned UString::length() const {
    unsigned count = 0;
    for (unsigned offset = 0; offset < m_byteLength; offset += stepOver(byteAt(m_data + offset))) ++count;
    return count;
}

// Byte offset of the character reached after stepping over count characters from a byte
// offset; stepping stops at the end.
unsigned UString::advance(unsigned byteOffset, unsigned count) const {
    while (count > 0 && byteOffset < m_byteLength) {
        byteOffset += stepOver(byteAt(m_data + byteOffset));
        --count;
    }
    return byteOffset < m_byteLength ? byteOffset : m_byteLength;
}

unsigned UString::byteOffsetOf(unsigned index) const { return advance(0, index); }

// Number of characters whose first byte lies before a byte offset.
unsigned UString::charactersBefore(unsigned byteOffset) const {
    unsigned count = 0;
    for (unsigned offset = 0; offset < byteOffset && offset < m_byteLength;
         offset += stepOver(byteAt(m_data + offset))) {
        ++count;
    }
    return count;
}

unsigned short UString::charAt(unsigned i) const {
    unsigned offset = byteOffsetOf(i);
    if (offset >= m_byteLength) return 0;
    return UTF8::decodeToUcs2(byteArray() + offset);
}

int UString::parseDecimalDigit() const { return m_byteLength == 1 ? parseDecimalDigit(0) : -1; }

int UString::parseDecimalDigit(unsigned byteIndex) const {
    if (byteIndex >= m_byteLength) return -1;
    char c = m_data[byteIndex];
    return (c >= '0' && c <= '9') ? c - '0' : -1;
}

bool UString::isValid() const {
    unsigned offset = 0;
    while (offset < m_byteLength) {
        unsigned char b = byteAt(m_data + offset);
        unsigned n = UTF8::char_length(b);
        if (b == 0 || n == 0 || n > m_byteLength - offset) return false;
        offset += n;
    }
    return true;
}

UString UString::getSubstring(unsigned pos, unsigned n) const {
    unsigned start = byteOffsetOf(pos);
    unsigned stop = advance(start, n);
    return UString(*this, start, stop - start);
}

UString UString::left(unsigned n) const { return getSubstring(0, n); }

UString UString::right(unsigned n) const {
    unsigned total = length();
    if (n >= total) return *this;
    unsigned start = byteOffsetOf(total - n);
    return UString(*this, start, m_byteLength - start);
}

UString UString::mid(unsigned pos) const {
    unsigned start = byteOffsetOf(pos);
    return UString(*this, start, m_byteLength - start);
}

UString UString::mid(unsigned pos, unsigned n) const { return getSubstring(pos, n); }

void UString::setSubstring(unsigned pos, unsigned n, const UString& text) {
    unsigned start = byteOffsetOf(pos);
    unsigned stop = advance(start, n);
    unsigned replaced = stop - start;
    if (replaced == text.m_byteLength) {
        // Same byte width: overwrite in place (text may be this very string).
        if (replaced > 0) memmove(m_data + start, text.m_data, replaced);
        return;
    }
    unsigned newLength = m_byteLength - replaced + text.m_byteLength;
    if (newLength == 0) {
        clear();
        return;
    }
    char* data = new (quolt::neverFail) char[newLength + 1];
    memcpy(data, m_data, start);
    memcpy(data + start, text.m_data, text.m_byteLength);
    memcpy(data + start + text.m_byteLength, m_data + stop, m_byteLength - stop);
    data[newLength] = '\0';
    adopt(data, newLength);
}

void UString::truncate(unsigned n) {
    if (n == 0) {
        clear();
        return;
    }
    unsigned offset = byteOffsetOf(n);
    if (offset < m_byteLength) {
        m_data[offset] = '\0';
        m_byteLength = offset;
    }
}

void UString::stripRight() {
    // The end of the last character that is not a space; a space byte that ends a longer
    // character is part of that character and stays.
    unsigned keep = 0;
    for (unsigned offset = 0; offset < m_byteLength;) {
        unsigned n = stepOver(byteAt(m_data + offset));
        if (!(n == 1 && m_data[offset] == ' ')) keep = offset + n;
        offset += n;
    }
    if (keep == 0) {
        clear();
    } else if (keep < m_byteLength) {
        m_data[keep] = '\0';
        m_byteLength = keep;
    }
}

void UString::padRight(unsigned n) {
    unsigned total = length();
    if (total >= n) return;
    unsigned count = n - total;
    char* data = new (quolt::neverFail) char[m_byteLength + count + 1];
    memcpy(data, m_data, m_byteLength);
    memset(data + m_byteLength, ' ', count);
    data[m_byteLength + count] = '\0';
    adopt(data, m_byteLength + count);
}

void UString::toLower() {
    for (unsigned i = 0; i < m_byteLength; ++i) {
        unsigned char b = byteAt(m_data + i);
        if (b < 0x80) m_data[i] = static_cast<char>(tolower(b));
    }
}

void UString::toUpper() {
    for (unsigned i = 0; i < m_byteLength; ++i) {
        unsigned char b = byteAt(m_data + i);
        if (b < 0x80) m_data[i] = static_cast<char>(toupper(b));
    }
}

// Byte offset of the first byte-exact occurrence of a non-empty needle at or after a byte
// offset, or -1: memchr finds a candidate first byte, memcmp checks the whole needle there.
int UString::findBytes(const UString& needle, unsigned fromByte) const {
    unsigned n = needle.m_byteLength;
    if (n == 0 || n > m_byteLength) return -1;
    unsigned lastStart = m_byteLength - n;
    unsigned offset = fromByte;
    while (offset <= lastStart) {
        const char* candidate =
            static_cast<const char*>(memchr(m_data + offset, needle.m_data[0], lastStart - offset + 1));
        if (candidate == nullptr) return -1;
        offset = static_cast<unsigned>(candidate - m_data);
        if (memcmp(candidate, needle.m_data, n) == 0) return static_cast<int>(offset);
        ++offset;
    }
    return -1;
}

int UString::find(const UString& needle) const {
    if (needle.isEmpty()) return static_cast<int>(length());
    int offset = findBytes(needle, 0);
    return offset < 0 ? -1 : static_cast<int>(charactersBefore(static_cast<unsigned>(offset)));
}

int UString::reverseFind(const UString& needle) const {
    if (needle.isEmpty()) return static_cast<int>(length());
    unsigned n = needle.m_byteLength;
    if (n > m_byteLength) return -1;
    for (unsigned offset = m_byteLength - n + 1; offset-- > 0;) {
        if (memcmp(m_data + offset, needle.m_data, n) == 0) return static_cast<int>(charactersBefore(offset));
    }
    return -1;
}

unsigned UString::countOccurrences(const UString& needle) const {
    if (needle.isEmpty()) return 0;
    unsigned count = 0;
    int offset = findBytes(needle, 0);
    while (offset >= 0) {
        ++count;
        unsigned next = static_cast<unsigned>(offset) + stepOver(byteAt(m_data + offset));
        offset = findBytes(needle, next);
    }
    return count;
}

unsigned UString::replace(const UString& from, const UString& to) {
    if (from.isEmpty()) {
        append(to);
        return 1;
    }
    // Hands the pieces of the replaced text to sink; returns the number of replacements.
    auto walk = [&](auto& sink) {
        unsigned count = 0;
        unsigned rest = 0;
        for (int found = findBytes(from, 0); found >= 0; found = findBytes(from, rest)) {
            unsigned at = static_cast<unsigned>(found);
            sink(m_data + rest, at - rest);
            sink(to.m_data, to.m_byteLength);
            rest = at + from.m_byteLength;
            ++count;
        }
        sink(m_data + rest, m_byteLength - rest);
        return count;
    };
    Measure measure;
    unsigned count = walk(measure);
    if (count == 0) return 0;
    if (measure.length == 0) {
        clear();
        return count;
    }
    char* data = new (quolt::neverFail) char[measure.length + 1];
    Copy copy(data);
    walk(copy);
    data[measure.length] = '\0';
    adopt(data, measure.length);
    return count;
}

int UString::compare(const UString& other) const {
    return quolt::compareBytes(m_data, m_byteLength, other.m_data, other.m_byteLength);
}

int UString::compare(const char* text) const {
    if (text == nullptr) text = "";
    return quolt::compareBytes(m_data, m_byteLength, text, static_cast<unsigned>(strlen(text)));
}

UString UString::formatWith(const UString* const* arguments, unsigned count) const {
    Measure measure;
    expandTemplate(m_data, m_byteLength, arguments, count, measure);
    UString result;
    if (measure.length == 0) return result;
    char* data = new (quolt::neverFail) char[measure.length + 1];
    Copy copy(data);
    expandTemplate(m_data, m_byteLength, arguments, count, copy);
    data[measure.length] = '\0';
    result.adopt(data, measure.length);
    return result;
}

UString UString::format(const UString& a1) const {
    const UString* arguments[] = {&a1};
    return formatWith(arguments, 1);
}

UString UString::format(const UString& a1, const UString& a2) const {
    const UString* arguments[] = {&a1, &a2};
    return formatWith(arguments, 2);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3) const {
    const UString* arguments[] = {&a1, &a2, &a3};
    return formatWith(arguments, 3);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4};
    return formatWith(arguments, 4);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                        const UString& a5) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4, &a5};
    return formatWith(arguments, 5);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                        const UString& a5, const UString& a6) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6};
    return formatWith(arguments, 6);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                        const UString& a5, const UString& a6, const UString& a7) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7};
    return formatWith(arguments, 7);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                        const UString& a5, const UString& a6, const UString& a7, const UString& a8) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8};
    return formatWith(arguments, 8);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                        const UString& a5, const UString& a6, const UString& a7, const UString& a8,
                        const UString& a9) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
    return formatWith(arguments, 9);
}

UString UString::format(const UString& a1, const UString& a2, const UString& a3, const UString& a4,
                        const UString& a5, const UString& a6, const UString& a7, const UString& a8,
                        const UString& a9, const UString& a10) const {
    const UString* arguments[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10};
    return formatWith(arguments, 10);
}

UString& operator<<(UString& s, int value) {
    char buffer[16];
    int n = snprintf(buffer, sizeof buffer, "%d", value);
    s.append(buffer, static_cast<unsigned>(n));
    return s;
}

UString& operator<<(UString& s, unsigned int value) {
    char buffer[16];
    int n = snprintf(buffer, sizeof buffer, "%u", value);
    s.append(buffer, static_cast<unsigned>(n));
    return s;
}

UString& operator<<(UString& s, unsigned long long value) {
    char buffer[24];
    int n = snprintf(buffer, sizeof buffer, "%llu", value);
    s.append(buffer, static_cast<unsigned>(n));
    return s;
}

UString& operator<<(UString& s, char c) {
    if (c == '\0') return s;
    char byte = static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
    s.append(&byte, 1);
    return s;
}

bool operator==(const UString& a, const UString& b) { return a.compare(b) == 0; }
bool operator==(const UString& a, const char* b) { return a.compare(b) == 0; }
bool operator==(const char* a, const UString& b) { return b.compare(a) == 0; }
bool operator!=(const UString& a, const UString& b) { return a.compare(b) != 0; }
bool operator!=(const UString& a, const char* b) { return a.compare(b) != 0; }
bool operator!=(const char* a, const UString& b) { return b.compare(a) != 0; }
bool operator<(const UString& a, const UString& b) { return a.compare(b) < 0; }
bool operator<(const UString& a, const char* b) { return a.compare(b) < 0; }
bool operator<(const char* a, const UString& b) { return b.compare(a) > 0; }
bool operator>(const UString& a, const UString& b) { return a.compare(b) > 0; }
bool operator>(const UString& a, const char* b) { return a.compare(b) > 0; }
bool operator>(const char* a, const UString& b) { return b.compare(a) < 0; }

UString operator+(const UString& a, const UString& b) {
    UString s(a);
    s.append(b);
    return s;
}

UString operator+(const UString& a, const char* b) {
    UString s(a);
    s.append(b);
    return s;
}

UString operator+(const char* a, const UString& b) {
    UString s(a);
    s.append(b);
    return s;
}
