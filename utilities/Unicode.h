// Unicode::Utf8: one UTF-8 encoded character of a 16-bit code value (up to three octets), with
// octet iterators and the free functions that read it from and write it to byte buffers.
// Octet 0 is the first octet; octets 1 and 2 are the continuation octets in transmission order.
#ifndef UTILITIES_UNICODE_H
#define UTILITIES_UNICODE_H

namespace Unicode {

// Octet classes.
inline bool isTrailingOctet(unsigned char b) { return b >= 0x80 && b <= 0xBF; }
inline bool isLeadingOctet(unsigned char b) { return !isTrailingOctet(b); }
inline bool msbIsSet(unsigned char b) { return (b & 0x80) != 0; }
inline bool isAscii(unsigned char b) { return b < 0x80; }
// 0 for a trailing octet, 1 for ASCII, otherwise the number of leading one bits (2 to 8).
unsigned length(unsigned char b);

class Utf8 {
public:
    enum { MAX_OCTETS = 3 };

    // Shared part of the octet iterators: the character and an octet index.
    class iterator_core {
    public:
        iterator_core(const Utf8* character, unsigned index) : m_character(character), m_index(index) {}
        const Utf8* character() const { return m_character; }
        unsigned index() const { return m_index; }

    protected:
        const Utf8* m_character;
        unsigned m_index;
    };

    class iterator : public iterator_core {
    public:
        iterator(Utf8* character, unsigned index) : iterator_core(character, index) {}
        iterator& operator++() {
            ++m_index;
            return *this;
        }
        iterator operator++(int) {
            iterator before(*this);
            ++m_index;
            return before;
        }
        unsigned char& operator*() const { return (*const_cast<Utf8*>(m_character))[m_index]; }
    };

    class const_iterator : public iterator_core {
    public:
        const_iterator(const Utf8* character, unsigned index) : iterator_core(character, index) {}
        const_iterator(const iterator& other) : iterator_core(other) {}
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before(*this);
            ++m_index;
            return before;
        }
        unsigned char operator*() const { return (*m_character)[m_index]; }
    };

    // Unset: every octet 0.
    Utf8();
    // The UTF-8 form of a code value: 1 octet below 0x80, 2 below 0x800, else 3.
    Utf8(unsigned short code);

    // From the first octet: 0 for a trailing octet, 1 for ASCII, 2 or 3 for a two- or
    // three-octet lead, 0 for longer leads (not supported).
    unsigned octetLength() const;
    // The first octet starts a supported character and each continuation octet it announces
    // is a trailing octet.
    bool isValidValue() const;
    // The code value; an invalid character (and ASCII) gives the first octet's value.
    operator unsigned short() const;

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, octetLength()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, octetLength()); }

    // The octet at index i; beyond the third octet, a scratch byte (writable form) or 0.
    unsigned char& operator[](unsigned i);
    unsigned char operator[](unsigned i) const { return i < MAX_OCTETS ? m_octets[i] : 0; }

private:
    unsigned char m_octets[MAX_OCTETS];
};

// Equal when both refer to the same character and are both at or past its end, or are at the
// same index.
bool operator==(const Utf8::iterator_core& a, const Utf8::iterator_core& b);
bool operator!=(const Utf8::iterator_core& a, const Utf8::iterator_core& b);

// Reads one character from p: the first octet, then the continuation octets it announces.
// Returns the octet count when the character is valid, else 0. Copying stops at the first
// octet that is not a continuation octet, so a terminator is never read past.
unsigned deserialise(Utf8& character, const unsigned char* p);

// Writes the octets of a character at p in transmission order; returns octetLength().
unsigned serialise(const Utf8& character, unsigned char* p);

}  // namespace Unicode

#endif
