// The UTF8 functions: what a character of a UString is. A character starts at a lead byte (any
// byte outside 0x80 to 0xBF) and is as long as the number of leading one bits of that byte (1
// for ASCII); continuation bytes 0x80 to 0xBF never start one. Code values are 16 bits.
#ifndef UTILITIES_UTF8_H
#define UTILITIES_UTF8_H

namespace UTF8 {

// True for a byte that starts a character: anything but 0x80 to 0xBF.
inline bool is_lead_byte(unsigned char b) { return b < 0x80 || b > 0xBF; }

// Sequence length announced by a first byte: 1 for ASCII, 0 for a continuation byte, else the
// number of leading one bits (2 to 8).
inline unsigned char_length(unsigned char b) {
    if (b < 0x80) return 1;
    if (b < 0xC0) return 0;
    if (b == 0xFF) return 8;
    return static_cast<unsigned>(__builtin_clz(~static_cast<unsigned>(b) & 0xFFu)) - 24u;
}

// For the first n bytes of a text: n, or the offset of the last character's first byte when
// that character is cut short by the end of the n bytes.
unsigned whole_chars_length(const char* bytes, unsigned n);

// The 16-bit code value of the character at p; a byte that starts no decodable one-, two- or
// three-byte character gives its own value. Stops at the first byte that is not a
// continuation byte, so a NUL-terminated text is never read past its terminator.
unsigned short decodeToUcs2(const unsigned char* p);

// Writes the UTF-8 form of a code value at out (1 to 3 bytes), advances out past it and
// returns the byte count.
unsigned encodeUcs2(unsigned short code, unsigned char*& out);

// Number of bytes encodeUcs2 writes for a code value.
unsigned encodedLength(unsigned short code);

}  // namespace UTF8

#endif
