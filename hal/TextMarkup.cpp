/*
 * Decodes escapes within the caller's own buffer. This works because each escape shrinks from
 * three or four characters to one byte, so the write index can't overtake the read index.
 */
#include "hal/TextMarkup.h"

namespace hal {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

int converthex_onechar(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 32;
}

int converthex_twochars(char high, char low) { return converthex_onechar(high) * 16 + converthex_onechar(low); }

int ConvertMarkupCharactersToHexValues(char* text, int length) {
    if (text == nullptr || length <= 0) return 0;
    int out = 0;
    int i = 0;
    while (i < length) {
        if (text[i] == '\\' && i + 2 < length && text[i + 1] == 'x' && is_hex(text[i + 2])) {
            // "\x1b4" gives the byte 0x1B and then "4"; "\x9g" gives 0x09 and then "g".
            if (i + 3 < length && is_hex(text[i + 3])) {
                text[out++] = char(converthex_twochars(text[i + 2], text[i + 3]));
                i += 4;
            } else {
                text[out++] = char(converthex_onechar(text[i + 2]));
                i += 3;
            }
            continue;
        }
        text[out++] = text[i++];
    }
    return out;
}

}  // namespace hal
