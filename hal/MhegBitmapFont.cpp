/*
 * Filters and measures characters of the built-in font. A UTF-8 character must be complete and
 * pass the filter before the base class turns it into a code; widths and kerning are then looked
 * up by such codes in the system font's tables.
 */
#include "hal/MhegBitmapFont.h"

#include "hal/SystemFont.h"
#include "utilities/UTF8.h"

#include <algorithm>

namespace hal {

MhegBitmapFont::MhegBitmapFont(int fontNumber, const AnyFontCharacterFilter& filter)
    : BitmapFont(fontNumber, false), m_filter(filter), m_size(fontNumber) {}

bool MhegBitmapFont::getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const {
    if (text == nullptr || bytesLeft <= 0) return false;
    unsigned length = UTF8::char_length(text[0]);
    // Decoding stops at the first byte that does not continue the sequence; it must not reach
    // past the bytes given.
    if (length == 0 || int(length) > bytesLeft) return false;
    if (!m_filter.isCharacterAllowed(UTF8::decodeToUcs2(text))) return false;
    return BitmapFont::getPrintableCharacterFromUTF8(code, text, bytesLeft);
}

int MhegBitmapFont::getCharacterWidth(unsigned short code) const {
    // The width table starts at code 32, so code 65 reads entry 33; codes outside the table have
    // width 0.
    if (code < 32 || code - 32 >= SystemFontGlyphCount) return 0;
    return getFontCharacterWidths(false)[code - 32];
}

int MhegBitmapFont::getKerning(unsigned short left, unsigned short right) const {
    const FontKerningPair* pairs = getKerningPairs(false);
    const FontKerningPair* end = pairs + getNbKerningPairs(false);
    // The binary search relies on the pairs being sorted by left code, then right code; the 0 in
    // the key takes no part in the comparison.
    const FontKerningPair* found = std::lower_bound(pairs, end, FontKerningPair{left, right, 0},
                                                    [](const FontKerningPair& a, const FontKerningPair& b) {
                                                        return a.left != b.left ? a.left < b.left : a.right < b.right;
                                                    });
    // The search yields the first pair not below the key, which may be a different pair or the
    // end, so both codes are compared again.
    return found != end && found->left == left && found->right == right ? found->adjustment : 0;
}

}  // namespace hal
