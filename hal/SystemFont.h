// The built-in system font: five greyscale glyph sets (21, 23, 25, 29 and 34 pixels) of 541
// characters each, the 95 printable ASCII characters and 446 further ones from U+00A0 to U+2717
// (hal::SystemFontUTF8Characters, each packed as its UTF-8 bytes, most significant first, in
// ascending order), their advances in 1/2048 em and the font's kerning pairs among them. The
// tables are rendered by the build (tools/fontgen) from DejaVu Sans; record i of a set belongs to
// font code 32 + i, and entry i of the UTF-8 table to code 127 + i.
//
// The accessors choose a set by a font number: 22 the 21-pixel set, 26 the 25-pixel set, 31 the
// 29-pixel set, 36 the 34-pixel set, any other number the 23-pixel set. Their bool argument is
// not used.
#ifndef HAL_SYSTEMFONT_H
#define HAL_SYSTEMFONT_H

#include "hal/GlyphDimensions.h"

namespace hal {

// One kerning pair: the left and right font codes and the adjustment in 1/2048 em.
struct FontKerningPair {
    unsigned short left;
    unsigned short right;
    short adjustment;
};

const int SystemFontGlyphCount = 541;

extern const GlyphDimensions SystemFont21GlyphExtremes;
extern const GlyphDimensions SystemFont23GlyphExtremes;
extern const GlyphDimensions SystemFont25GlyphExtremes;
extern const GlyphDimensions SystemFont29GlyphExtremes;
extern const GlyphDimensions SystemFont34GlyphExtremes;
extern const GlyphDimensions SystemFont21GlyphDimensions[SystemFontGlyphCount];
extern const GlyphDimensions SystemFont23GlyphDimensions[SystemFontGlyphCount];
extern const GlyphDimensions SystemFont25GlyphDimensions[SystemFontGlyphCount];
extern const GlyphDimensions SystemFont29GlyphDimensions[SystemFontGlyphCount];
extern const GlyphDimensions SystemFont34GlyphDimensions[SystemFontGlyphCount];
extern const unsigned char SystemFont21GlyphData[];
extern const unsigned char SystemFont23GlyphData[];
extern const unsigned char SystemFont25GlyphData[];
extern const unsigned char SystemFont29GlyphData[];
extern const unsigned char SystemFont34GlyphData[];
extern const unsigned int SystemFontUTF8Characters[];
extern const unsigned short SystemFontUTF8Characters_count;
extern const short SystemFontCharacterWidths[SystemFontGlyphCount];
// Sorted by left code, then right code.
extern const FontKerningPair SystemFontKerningData[];
extern const unsigned short SystemFontKerningData_count;

const GlyphDimensions& getFontExtremes(int fontNumber, bool unused);
const GlyphDimensions* getGlyphDimensions(int fontNumber, bool unused);
const unsigned char* getGlyphData(int fontNumber, bool unused);
const unsigned int* getUtf8Characters(bool unused);
unsigned short getNbUtf8Characters(bool unused);
const short* getFontCharacterWidths(bool unused);
const FontKerningPair* getKerningPairs(bool unused);
unsigned short getNbKerningPairs(bool unused);
bool isFontGreyscale(bool unused);

}  // namespace hal

#endif
