// The MHEG engine's readers of application text: a FontAttributes string (its octet form and its
// text form) parsed into font attributes, whose fields must stay in their ranges, and the UK
// character repertoire asked about the code points the bytes spell; hypertext markup converted.
#include "tests/fuzz/FuzzTargets.h"

#include "mheg/engine/Font.h"
#include "mheg/engine/HyperText.h"
#include "mheg/engine/Text.h"

#include <cstdlib>

unsigned fuzzMhegFontAttributes(const uint8_t* data, size_t size) {
    FontAttribs parsed(data, unsigned(size));
    if (parsed.style > 1) std::abort();
    if (size == 5) {
        // The octet form: one octet each for size and line spacing, a 16-bit letter spacing.
        if (parsed.size < 0 || parsed.size > 255 || parsed.lineSpacing < 0 || parsed.lineSpacing > 255) std::abort();
    } else {
        if (parsed.size < 1 || parsed.lineSpacing < 0 || parsed.lineSpacing > 255) std::abort();
        if (parsed.letterSpacing < -32767 || parsed.letterSpacing > 32767) std::abort();
        if ((size < 6 || size > 25) && !(parsed == FontAttribs())) std::abort();
    }
    UkMhegFontCharacterFilter filter;
    unsigned allowed = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        unsigned code = unsigned(data[i]) << 8 | data[i + 1];
        bool ok = filter.isCharacterAllowed(code);
        if (ok && (code < 0x20 || code == 0x7F)) std::abort();
        if (!ok && code >= 0x20 && code <= 0x7E) std::abort();
        allowed += ok ? 1 : 0;
    }
    return allowed + unsigned(parsed.size);
}

// The hypertext markup converted: every anchor's data lies inside the content and its colour
// bytes inside the converted text, which holds no more than the content's bytes and the anchors'
// growth.
unsigned fuzzMhegHypertext(const uint8_t* data, size_t size) {
    HypertextConversion out;
    convertHypertext(data, unsigned(size), out);
    if (out.text.size() > size * 9 + 16) std::abort();
    for (const HypertextConversion::Anchor& anchor : out.anchors) {
        if (anchor.dataOffset + anchor.dataLength > size) std::abort();
        if (anchor.colourOffset + 4 > out.text.size()) std::abort();
    }
    return unsigned(out.text.size() + out.anchors.size());
}
