// hal::AnyBitmapFont: the one interface through which every text is measured and drawn, in the
// built-in font, "EF" bitmap fonts and FreeType fonts alike. Characters are addressed by 16-bit
// codes that getPrintableCharacterFromUTF8 gives for UTF-8 text: the Unicode code point for
// FreeType fonts; for bitmap fonts 32 to 126 for printable ASCII and 127 + i for the i-th entry of
// the font's table of UTF-8 sequences. Widths of runs and advances are in 64ths of a pixel; the
// metric queries (character width, kerning) are in the font's metric units, getMetricsResolution
// of them to the em. Glyph data obtained with getGlyphDataForChar is valid until releaseGlyphData,
// which every successful call is paired with. Fonts are not locked: their users keep calls from
// overlapping.
#ifndef HAL_ANYBITMAPFONT_H
#define HAL_ANYBITMAPFONT_H

#include "hal/GlyphData.h"
#include "hal/GlyphDimensions.h"
#include "utilities/Ratio.h"

namespace hal {

class TextControls;

class AnyBitmapFont {
public:
    virtual ~AnyBitmapFont() {}

    // Minimum top and left, maximum bottom, right and advance over the font's glyphs.
    virtual const GlyphDimensions& getExtremes() const = 0;
    // Fills the glyph of the code, its width scaled by the ratio when the font honours scales;
    // false when the font has no such glyph.
    virtual bool getGlyphDataForChar(GlyphData& data, unsigned short code, const Ratio* scale) const = 0;
    // The advance of the code in 64ths of a pixel, kerned against the next code when one is given.
    virtual long getGlyphAdvanceWithKerning(unsigned short code, const unsigned short* next, const Ratio* scale) const = 0;
    virtual void releaseGlyphData(GlyphData& data) const = 0;
    // Glyphs are coverage bytes (true) or one bit a pixel (false).
    virtual bool isGreyScale() const = 0;
    virtual int getXOffsetLeft() const = 0;
    virtual int getLogicalXOffsetLeft() const = 0;
    virtual int getMinTabWidth() const = 0;
    // The line height the layout uses.
    virtual int getLogicalHeightInPixels() const = 0;
    // Extremes bottom minus extremes top.
    virtual int getHeightInPixels() const = 0;
    // The inked width of a run of codes in 64ths of a pixel; the left overhang (64ths) is stored
    // through the pointer when it is given.
    virtual long getPhysicalTextWidthIn64thsPixels(const unsigned short* codes, int count, const TextControls& controls,
                                                   long* leftOverhang, const Ratio* scale) const = 0;
    // Whether the character at text (bytesLeft bytes of it readable) is printable in this font;
    // its code is stored when it is.
    virtual bool getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const = 0;
    virtual unsigned short getSpaceCharCode() const = 0;
    // The advance of the code in metric units.
    virtual int getCharacterWidth(unsigned short code) const = 0;
    // The kerning of the pair in metric units.
    virtual int getKerning(unsigned short left, unsigned short right) const = 0;
    // Metric units to the em.
    virtual int getMetricsResolution() const = 0;
    virtual int getPointSize() const = 0;
    virtual Ratio pixelAspectRatio() const = 0;
    // The offset from the line's top to the pen's y.
    virtual int getLogicalYOffsetTop() const = 0;
    // Whether the scale arguments are honoured.
    virtual bool horizontalScalingSupported() const = 0;
    // Pixels by which a glyph may stick out of its box vertically.
    virtual int pixelTolerance() const = 0;
};

}  // namespace hal

#endif
