// hal::BitmapFont: a font of ready-made glyphs: the built-in system font in one of its five sizes
// (hal/SystemFont.h), or a font decoded from "EF" bitmap font data. It keeps the extremes, the
// glyph records (record c - 32 for code c), the glyph data they point into (never owned), the
// table of UTF-8 sequences beyond ASCII, whether glyphs are greyscale, and its metric units to the
// em (the size given for the built-in font, 1 for "EF" fonts, whose metrics are pixels).
//
// "EF" data, all numbers most significant byte first: "EF", a version digit; versions 0 to 3: a
// 16-bit length L and L bytes of monochrome glyph data; versions 4 to 9: a greyscale byte ("1"
// for greyscale), a 32-bit length L and L bytes of glyph data. Then "UTF", a 16-bit count N (not
// 0) and N packed UTF-8 sequences of 32 bits in ascending order; "DIM", a 16-bit count C and C
// glyph records, then one more record, the extremes. A record is top, left, bottom, right and
// advance (signed bytes) and the glyph's offset into the glyph data: 16 bits for versions 0 to 3,
// 32 bits for versions 4 to 9.
#ifndef HAL_BITMAPFONT_H
#define HAL_BITMAPFONT_H

#include "hal/AnyBitmapFont.h"

namespace hal {

class BitmapFont : public AnyBitmapFont {
public:
    // The built-in set for the font number (see hal/SystemFont.h); metric units: the number.
    BitmapFont(int fontNumber, bool unused);
    // A font over records and glyph data; recordCount records (95 + sequenceCount unless given).
    // Metric units: pixels. With owns set the font deletes the records and the sequence table
    // (both made with array new).
    BitmapFont(const GlyphDimensions& extremes, const GlyphDimensions* records, const unsigned char* glyphData,
               unsigned short sequenceCount, const unsigned int* sequences, bool greyscale, bool owns,
               int recordCount = -1);
    ~BitmapFont() override;

    // Parses size bytes of "EF" data: allocates the records and the sequence table (array new;
    // the caller's font owns them), points glyphData into the data. False, with nothing left
    // allocated, for a magic other than "EF", a version that is not a digit, a missing "UTF" or
    // "DIM" tag, a sequence count of 0, a record whose glyph runs past the glyph data, data that
    // ends before any part it announces, or when memory runs out. The number of records is stored
    // through recordCount when given.
    static bool decodeBitmapFont(const unsigned char* data, unsigned long size, GlyphDimensions& extremes,
                                 GlyphDimensions** records, unsigned char** glyphData, unsigned short* sequenceCount,
                                 unsigned int** sequences, bool* greyscale, int* recordCount = nullptr);

    const GlyphDimensions& getExtremes() const override { return m_extremes; }
    // The record of the code, pitch 0, the bitmap in the glyph data; the scale is ignored. False
    // for a code the font holds no record for.
    bool getGlyphDataForChar(GlyphData& data, unsigned short code, const Ratio* scale) const override;
    // The advance x 64; kerning and scale ignored.
    long getGlyphAdvanceWithKerning(unsigned short code, const unsigned short* next, const Ratio* scale) const override;
    void releaseGlyphData(GlyphData&) const override {}
    bool isGreyScale() const override { return m_greyscale; }
    int getXOffsetLeft() const override { return -m_extremes.left; }
    int getLogicalXOffsetLeft() const override { return -m_extremes.left; }
    int getMinTabWidth() const override { return -m_extremes.left; }
    int getLogicalHeightInPixels() const override { return getHeightInPixels(); }
    int getHeightInPixels() const override { return m_extremes.bottom - m_extremes.top; }
    // The advances plus spacing of every code but the last, which counts to its inked right edge,
    // plus the first glyph's left overhang unless the text is start-justified; x 64.
    long getPhysicalTextWidthIn64thsPixels(const unsigned short* codes, int count, const TextControls& controls,
                                           long* leftOverhang, const Ratio* scale) const override;
    // With one byte left, printable ASCII (32 to 126) is its own code; otherwise the sequence,
    // packed, is looked up in the table and gives 127 + its index.
    bool getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const override;
    unsigned short getSpaceCharCode() const override { return 32; }
    // The advance in pixels.
    int getCharacterWidth(unsigned short code) const override;
    int getKerning(unsigned short, unsigned short) const override { return 0; }
    int getMetricsResolution() const override { return m_metricsResolution; }
    int getPointSize() const override { return m_metricsResolution; }
    Ratio pixelAspectRatio() const override { return Ratio(1, 1); }
    int getLogicalYOffsetTop() const override { return 0; }
    bool horizontalScalingSupported() const override { return false; }
    int pixelTolerance() const override { return 0; }

    // What the first and last glyph of a run add to its advances: the left overhang (0 for
    // start-justified text) and the inked right edge less the advance.
    int adjustWidthForFirstChar(unsigned short code, const TextControls& controls) const;
    int adjustWidthForLastChar(unsigned short code) const;

protected:
    // The record of the code, or null.
    const GlyphDimensions* record(unsigned short code) const;

private:
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    GlyphDimensions m_extremes;
    const GlyphDimensions* m_records;
    const unsigned char* m_glyphData;
    unsigned short m_sequenceCount;
    const unsigned int* m_sequences;
    bool m_greyscale;
    int m_metricsResolution;
    bool m_owns;
    int m_recordCount;
};

}  // namespace hal

#endif
