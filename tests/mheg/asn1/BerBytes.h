// Small BER writer for the decoder tests: elements built from tags and contents.
#ifndef TESTS_MHEG_ASN1_BERBYTES_H
#define TESTS_MHEG_ASN1_BERBYTES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace berbytes {

// Builds BER elements from the inside out: the value helpers return complete elements, cat() joins
// them, and element() puts an identifier and a definite length in front. Since each result is a
// plain byte vector, it can serve as the contents of the next. Nothing is checked against a
// notation, so tests can build malformed input just as easily.
typedef std::vector<uint8_t> Bytes;

enum Class { Universal = 0x00, Context = 0x80 };

// Numbers from 31 up follow the first octet as base-128 digits, with the top bit set on all but
// the last: constructed context tag 237 gives BF 81 6D.
inline Bytes identifier(Class cls, bool constructed, unsigned number) {
  uint8_t first = uint8_t(cls | (constructed ? 0x20 : 0));
  if (number < 31) return {uint8_t(first | number)};
  Bytes out{uint8_t(first | 0x1F)};
  Bytes digits;
  do {
    digits.insert(digits.begin(), uint8_t(number & 0x7F));
    number >>= 7;
  } while (number);
  for (size_t i = 0; i + 1 < digits.size(); ++i) digits[i] |= 0x80;
  out.insert(out.end(), digits.begin(), digits.end());
  return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes element(Bytes id, const Bytes& content) {
  size_t n = content.size();
  // Lengths up to 127 take one octet. Longer ones get a count octet first: 300 becomes 82 01 2C.
  if (n < 128) {
    id.push_back(uint8_t(n));
  } else {
    Bytes length;
    while (n) {
      length.insert(length.begin(), uint8_t(n & 0xFF));
      n >>= 8;
    }
    id.push_back(uint8_t(0x80 | length.size()));
    id.insert(id.end(), length.begin(), length.end());
  }
  id.insert(id.end(), content.begin(), content.end());
  return id;
}

// The indefinite form: contents, then the end-of-contents octets.
inline Bytes indefinite(Bytes id, const Bytes& content) {
  id.push_back(0x80);
  id.insert(id.end(), content.begin(), content.end());
  id.push_back(0);
  id.push_back(0);
  return id;
}

inline Bytes ctx(unsigned number, const Bytes& content) { return element(identifier(Context, false, number), content); }
inline Bytes ctxc(unsigned number, std::initializer_list<Bytes> parts) {
  return element(identifier(Context, true, number), cat(parts));
}
inline Bytes seq(std::initializer_list<Bytes> parts) { return element(identifier(Universal, true, 16), cat(parts)); }
inline Bytes setOf(std::initializer_list<Bytes> parts) { return element(identifier(Universal, true, 17), cat(parts)); }

// Writes the low 32 bits, then strips leading octets that merely repeat the sign. 5 becomes 05,
// but 200 stays 00 C8, because C8 alone would read as -56.
inline Bytes integerContent(long v) {
  Bytes out;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t((v >> shift) & 0xFF));
  while (out.size() > 1 && ((out[0] == 0 && !(out[1] & 0x80)) || (out[0] == 0xFF && (out[1] & 0x80)))) out.erase(out.begin());
  return out;
}
inline Bytes integer(long v) { return element({0x02}, integerContent(v)); }
inline Bytes boolean(bool v) { return element({0x01}, {uint8_t(v ? 0xFF : 0)}); }
// Stops at the first zero byte, so the contents cannot include one.
inline Bytes octets(const char* text) {
  Bytes content;
  for (const char* p = text; *p; ++p) content.push_back(uint8_t(*p));
  return element({0x04}, content);
}
inline Bytes null() { return {0x05, 0x00}; }
inline Bytes enumerated(long v) { return element({0x0A}, integerContent(v)); }
// Implicit tagging: the context tag replaces the INTEGER tag. ctxInt(3, 5) is 83 01 05, while
// ctxc(3, {integer(5)}) is A3 03 02 01 05.
inline Bytes ctxInt(unsigned number, long v) { return ctx(number, integerContent(v)); }
inline Bytes ctxBool(unsigned number, bool v) { return ctx(number, {uint8_t(v ? 0xFF : 0)}); }
inline Bytes ctxOctets(unsigned number, const char* text) {
  Bytes content(text, text + std::char_traits<char>::length(text));
  return ctx(number, content);
}

} // namespace berbytes

#endif
