/*
 * Picks one of five built-in glyph table sets by font number and hands out its parts, while the
 * character, width and kerning tables are shared by all sizes. Every size-dependent accessor goes
 * through setFor, so extremes, records and data asked for with one font number come from the same
 * set.
 */
#include "hal/SystemFont.h"

namespace hal {

namespace {

struct SystemFontSet {
    const GlyphDimensions& extremes;
    const GlyphDimensions* records;
    const unsigned char* data;
};

// The sets only refer to the tables and live until the program ends, so the returned reference can
// be kept. An unlisted number is no error: 24, for instance, falls to the default.
const SystemFontSet& setFor(int fontNumber) {
    static const SystemFontSet set21 = {SystemFont21GlyphExtremes, SystemFont21GlyphDimensions, SystemFont21GlyphData};
    static const SystemFontSet set23 = {SystemFont23GlyphExtremes, SystemFont23GlyphDimensions, SystemFont23GlyphData};
    static const SystemFontSet set25 = {SystemFont25GlyphExtremes, SystemFont25GlyphDimensions, SystemFont25GlyphData};
    static const SystemFontSet set29 = {SystemFont29GlyphExtremes, SystemFont29GlyphDimensions, SystemFont29GlyphData};
    static const SystemFontSet set34 = {SystemFont34GlyphExtremes, SystemFont34GlyphDimensions, SystemFont34GlyphData};
    switch (fontNumber) {
    case 22: return set21;
    case 26: return set25;
    case 31: return set29;
    case 36: return set34;
    default: return set23;
    }
}

}  // namespace

const GlyphDimensions& getFontExtremes(int fontNumber, bool) { return setFor(fontNumber).extremes; }
const GlyphDimensions* getGlyphDimensions(int fontNumber, bool) { return setFor(fontNumber).records; }
const unsigned char* getGlyphData(int fontNumber, bool) { return setFor(fontNumber).data; }
const unsigned int* getUtf8Characters(bool) { return SystemFontUTF8Characters; }
unsigned short getNbUtf8Characters(bool) { return SystemFontUTF8Characters_count; }
const short* getFontCharacterWidths(bool) { return SystemFontCharacterWidths; }
const FontKerningPair* getKerningPairs(bool) { return SystemFontKerningData; }
unsigned short getNbKerningPairs(bool) { return SystemFontKerningData_count; }
bool isFontGreyscale(bool) { return true; }

}  // namespace hal
