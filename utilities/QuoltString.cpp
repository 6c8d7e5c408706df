#include "utilities/QuoltString.h"

#include "utilities/NeverFail.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace quolt {

namespace {

char s_emptyText[1] = {'\0'};
char s_scratch;

char* emptyText() { return s_emptyText; }

}  // namespace

int compareBytes(const char* a, unsigned aLength, const char* b, unsigned bLength) {
    unsigned common = aLength < bLength ? aLength : bLength;
    int c = common > 0 ? memcmp(a, b, common) : 0;
    if (c != 0) return c;
    if (aLength == bLength) return 0;
    return aLength < bLength ? -1 : 1;
}

String::String() : m_data(emptyText()), m_length(0) {}

String::String(const char* text) : String() {
    if (text != nullptr) append(text, 0, static_cast<unsigned>(strlen(text)));
}

String::String(const char* bytes, unsigned n) : String() { append(bytes, 0, n); }

String::String(const unsigned char* bytes, unsigned n) : String() {
    append(reinterpret_cast<const char*>(bytes), 0, n);
}

String::String(const char* bytes, unsigned offset, unsigned n) : String() { append(bytes, offset, n); }

String::String(const unsigned char* bytes, unsigned offset, unsigned n) : String() {
    append(reinterpret_cast<const char*>(bytes), offset, n);
}

String::String(const String& other) : String() { append(other.m_data, 0, other.m_length); }

String::String(const String& other, unsigned offset, unsigned n) : String() { append(other, offset, n); }

String::~String() { clear(); }

void String::adopt(char* data, unsigned length) {
    String temporary;
    temporary.m_data = data;
    temporary.m_length = length;
    swap(temporary);
}

String& String::operator=(const String& other) {
    if (this != &other) {
        String copy(other);
        swap(copy);
    }
    return *this;
}

String& String::operator=(const char* text) {
    String copy(text);
    swap(copy);
    return *this;
}

void String::assign(const char* bytes, unsigned n) {
    String copy(bytes, n);
    swap(copy);
}

void String::swap(String& other) {
    char* data = m_data;
    unsigned length = m_length;
    m_data = other.m_data;
    m_length = other.m_length;
    other.m_data = data;
    other.m_length = length;
}

void String::clear() {
    if (m_data != emptyText()) delete[] m_data;
    m_data = emptyText();
    m_length = 0;
}

void String::append(const char* bytes, unsigned offset, unsigned n) {
    if (n == 0 || bytes == nullptr) return;
    char* data = new (neverFail) char[m_length + n + 1];
    memcpy(data, m_data, m_length);
    memcpy(data + m_length, bytes + offset, n);
    data[m_length + n] = '\0';
    adopt(data, m_length + n);
}

void String::append(const char* bytes, unsigned n) { append(bytes, 0, n); }

void String::append(const unsigned char* bytes, unsigned n) { append(reinterpret_cast<const char*>(bytes), 0, n); }

void String::append(const unsigned char* bytes, unsigned offset, unsigned n) {
    append(reinterpret_cast<const char*>(bytes), offset, n);
}

void String::append(const char* text) {
    if (text != nullptr) append(text, 0, static_cast<unsigned>(strlen(text)));
}

void String::append(const String& other) { append(other.m_data, 0, other.m_length); }

void String::append(const String& other, unsigned offset, unsigned n) {
    // 64-bit sum so that a huge offset cannot wrap around and pass the check.
    if (static_cast<unsigned long long>(offset) + n > other.m_length) return;
    append(other.m_data, offset, n);
}

String& String::operator+=(const char* text) {
    append(text);
    return *this;
}

String& String::operator+=(const String& other) {
    append(other);
    return *this;
}

char String::operator[](unsigned i) const { return i < m_length ? m_data[i] : '\0'; }

char& String::operator[](unsigned i) {
    if (i < m_length) return m_data[i];
    s_scratch = '\0';
    return s_scratch;
}

int String::indexOf(unsigned char c) const {
    for (unsigned i = 0; i < m_length; ++i) {
        if (static_cast<unsigned char>(m_data[i]) == c) return static_cast<int>(i);
    }
    return -1;
}

bool String::endsWith(const char* text) const {
    if (text == nullptr) return true;
    unsigned n = static_cast<unsigned>(strlen(text));
    if (n > m_length) return false;
    return memcmp(m_data + m_length - n, text, n) == 0;
}

void String::truncate(unsigned n) {
    if (n == 0) {
        clear();
    } else if (n < m_length) {
        m_data[n] = '\0';
        m_length = n;
    }
}

void String::toLower() {
    for (unsigned i = 0; i < m_length; ++i) m_data[i] = static_cast<char>(tolower(static_cast<unsigned char>(m_data[i])));
}

void String::toUpper() {
    for (unsigned i = 0; i < m_length; ++i) m_data[i] = static_cast<char>(toupper(static_cast<unsigned char>(m_data[i])));
}

String String::fromInt32(int value) {
    String s;
    s << value;
    return s;
}

String String::fromUInt32(unsigned value) {
    String s;
    s << value;
    return s;
}

int String::compare(const String& other) const {
    return compareBytes(m_data, m_length, other.m_data, other.m_length);
}

int String::compare(const char* text) const {
    if (text == nullptr) text = "";
    return compareBytes(m_data, m_length, text, static_cast<unsigned>(strlen(text)));
}

int String::compare(const char* text, int n) const {
    if (text == nullptr || n <= 0) return 0;
    unsigned count = static_cast<unsigned>(n);
    if (count > m_length) count = m_length;
    unsigned textLength = static_cast<unsigned>(strlen(text));
    if (count > textLength) count = textLength;
    return count > 0 ? memcmp(m_data, text, count) : 0;
}

String& operator<<(String& s, int value) {
    char buffer[16];
    int n = snprintf(buffer, sizeof buffer, "%d", value);
    s.append(buffer, static_cast<unsigned>(n));
    return s;
}

String& operator<<(String& s, unsigned int value) {
    char buffer[16];
    int n = snprintf(buffer, sizeof buffer, "%u", value);
    s.append(buffer, static_cast<unsigned>(n));
    return s;
}

String& operator<<(String& s, char c) {
    if (c != '\0') s.append(&c, 1);
    return s;
}

bool operator==(const String& a, const String& b) { return a.compare(b) == 0; }
bool operator==(const String& a, const char* b) { return a.compare(b) == 0; }
bool operator==(const char* a, const String& b) { return b.compare(a) == 0; }
bool operator!=(const String& a, const String& b) { return a.compare(b) != 0; }
bool operator!=(const String& a, const char* b) { return a.compare(b) != 0; }
bool operator!=(const char* a, const String& b) { return b.compare(a) != 0; }
bool operator<(const String& a, const String& b) { return a.compare(b) < 0; }
bool operator<(const String& a, const char* b) { return a.compare(b) < 0; }
bool operator<(const char* a, const String& b) { return b.compare(a) > 0; }
bool operator>(const String& a, const String& b) { return a.compare(b) > 0; }
bool operator>(const String& a, const char* b) { return a.compare(b) > 0; }
bool operator>(const char* a, const String& b) { return b.compare(a) < 0; }

String operator+(const String& a, const String& b) {
    String s(a);
    s.append(b);
    return s;
}

String operator+(const String& a, const char* b) {
    String s(a);
    s.append(b);
    return s;
}

String operator+(const char* a, const String& b) {
    String s(a);
    s.append(b);
    return s;
}

}  // namespace quolt
