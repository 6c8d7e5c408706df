#include "utilities/UTF8.h"

#include "utilities/QuoltTracer.h"
#include "utilities/Unicode.h"

static QuoltTracer s_tracer("utilities/utf8", false);

namespace UTF8 {

unsigned whole_chars_length(const char* bytes, unsigned n) {
    if (bytes == nullptr || n == 0) return n;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    unsigned first = n;
    while (first > 0 && !is_lead_byte(p[first - 1])) --first;
    if (first == 0) return n;  // only continuation bytes
    --first;
    if (p[first] < 0x80) return n;
    return first + char_length(p[first]) > n ? first : n;
}

unsigned short decodeToUcs2(const unsigned char* p) {
    Unicode::Utf8 character;
    Unicode::deserialise(character, p);
    return character;
}

unsigned encodeUcs2(unsigned short code, unsigned char*& out) {
    unsigned n = Unicode::serialise(Unicode::Utf8(code), out);
    out += n;
    return n;
}

unsigned encodedLength(unsigned short code) { return Unicode::Utf8(code).octetLength(); }

}  // namespace UTF8
