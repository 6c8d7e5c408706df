#include "utilities/Unicode.h"

#include "utilities/UTF8.h"

namespace Unicode {

namespace {

unsigned char s_scratchOctet;

}  // namespace

unsigned length(unsigned char b) { return UTF8::char_length(b); }

Utf8::Utf8() : m_octets{0, 0, 0} {}

Utf8::Utf8(unsigned short code) : m_octets{0, 0, 0} {
    if (code < 0x80) {
        m_octets[0] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
        m_octets[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        m_octets[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        m_octets[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        m_octets[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        m_octets[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
}

unsigned Utf8::octetLength() const {
    unsigned n = length(m_octets[0]);
    return n <= MAX_OCTETS ? n : 0;
}

bool Utf8::isValidValue() const {
    if (isTrailingOctet(m_octets[0])) return false;
    unsigned n = octetLength();
    if (n == 0) return false;
    for (unsigned i = 1; i < n; ++i) {
        if (!isTrailingOctet(m_octets[i])) return false;
    }
    return true;
}

Utf8::operator unsigned short() const {
    unsigned n = octetLength();
    if (n < 2 || !isValidValue()) return m_octets[0];
    unsigned value = m_octets[0] & (n == 2 ? 0x1F : 0x0F);
    for (unsigned i = 1; i < n; ++i) value = (value << 6) | (m_octets[i] & 0x3F);
    return static_cast<unsigned short>(value);
}

unsigned char& Utf8::operator[](unsigned i) {
    if (i < MAX_OCTETS) return m_octets[i];
    s_scratchOctet = 0;
    return s_scratchOctet;
}

bool operator==(const Utf8::iterator_core& a, const Utf8::iterator_core& b) {
    if (a.character() != b.character()) return false;
    if (a.index() == b.index()) return true;
    unsigned end = a.character() != nullptr ? a.character()->octetLength() : 0;
    return a.index() >= end && b.index() >= end;
}

bool operator!=(const Utf8::iterator_core& a, const Utf8::iterator_core& b) { return !(a == b); }

unsigned deserialise(Utf8& character, const unsigned char* p) {
    character = Utf8();
    character[0] = p[0];
    unsigned n = character.octetLength();
    for (unsigned i = 1; i < n && isTrailingOctet(p[i]); ++i) character[i] = p[i];
    return character.isValidValue() ? n : 0;
}

unsigned serialise(const Utf8& character, unsigned char* p) {
    unsigned n = character.octetLength();
    for (unsigned i = 0; i < n; ++i) p[i] = character[i];
    return n;
}

}  // namespace Unicode
