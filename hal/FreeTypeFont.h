// hal::FreeTypeFont: an outline font (TrueType and whatever else FreeType reads) rendered through
// FreeType's cache subsystem. The creator (hal::FreeTypeCreator) owns the cache manager and the
// character-map and image caches that all its fonts share; a font is its own face identifier in
// them, its face opened from the font bytes (caller-owned, to outlive the font). Glyphs are
// rendered at the scaler's character width and height (26.6 at 72 dpi: 64ths of a pixel) with the
// load flags its greyscale and hinting flags choose; the pen's y is the baseline, so glyphs above
// it have negative tops. Codes are Unicode code points; the character filter decides which may be
// shown.
#ifndef HAL_FREETYPEFONT_H
#define HAL_FREETYPEFONT_H

#include "hal/AnyBitmapFont.h"
#include "hal/AnyFontCharacterFilter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <mutex>
#include <unordered_map>

namespace hal {

class FreeTypeFont : public AnyBitmapFont {
public:
    // The glyph load flags for the greyscale and hinting flags: render, and no embedded bitmaps
    // for greyscale, monochrome (with the monochrome target when hinted) otherwise, no hinting
    // when not hinted.
    static FT_Int32 loadFlags(bool greyscale, bool hinting);

    FreeTypeFont(FTC_Manager manager, FTC_CMapCache cmapCache, FTC_ImageCache imageCache, const unsigned char* bytes,
                 unsigned long length, int charWidth, int charHeight, bool greyscale, bool hinting,
                 const AnyFontCharacterFilter& filter);
    // Removes the face from the cache manager.
    ~FreeTypeFont() override;

    // Opens the face, selects its Unicode character map, sizes it and measures the extremes over
    // every character the filter allows (taken from the last measure of a font of the same bytes,
    // scaler, load flags and glyphs when this process made one); false when any of that fails or
    // the extremes are empty.
    virtual bool initialise();

    const GlyphDimensions& getExtremes() const override { return m_extremes; }
    // False for a character the filter refuses or the font lacks. Spaces (32, 160 and 8199) come
    // with a blank bitmap, so that they never mark the surface.
    bool getGlyphDataForChar(GlyphData& data, unsigned short code, const Ratio* scale) const override;
    // The hinted advance (26.6) plus the kerning with the next code; 0 for a refused or missing
    // character.
    long getGlyphAdvanceWithKerning(unsigned short code, const unsigned short* next, const Ratio* scale) const override;
    // Releases the cache entry and overwrites the bitmap pointer and handle.
    void releaseGlyphData(GlyphData& data) const override;
    bool isGreyScale() const override { return m_greyscale; }
    int getXOffsetLeft() const override { return -m_extremes.left; }
    int getLogicalXOffsetLeft() const override { return -m_extremes.left; }
    int getMinTabWidth() const override { return -m_extremes.left; }
    int getLogicalHeightInPixels() const override { return getHeightInPixels(); }
    int getHeightInPixels() const override { return m_extremes.bottom - m_extremes.top; }
    // Advances plus spacing plus kerning of every character but the last, which counts to its
    // inked right edge, plus the first glyph's left overhang unless the text is start-justified.
    long getPhysicalTextWidthIn64thsPixels(const unsigned short* codes, int count, const TextControls& controls,
                                           long* leftOverhang, const Ratio* scale) const override;
    // One byte left: printable ASCII; otherwise the decoded character (4-byte sequences refused),
    // allowed by the filter and given a glyph by the character map.
    bool getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const override;
    unsigned short getSpaceCharCode() const override { return 32; }
    // The glyph's advance in whole pixels.
    int getCharacterWidth(unsigned short code) const override;
    int getKerning(unsigned short, unsigned short) const override { return 0; }
    int getMetricsResolution() const override { return 1; }
    int getPointSize() const override { return 1; }
    Ratio pixelAspectRatio() const override { return Ratio(1, 1); }
    // From the line's top down to the baseline: the tallest glyph's height above it.
    int getLogicalYOffsetTop() const override { return m_logicalTopOffset; }
    bool horizontalScalingSupported() const override { return false; }
    int pixelTolerance() const override { return m_pixelTolerance; }

    // What the creator's face requester opens.
    const unsigned char* fontBytes() const { return m_bytes; }
    unsigned long fontLength() const { return m_length; }
    FT_Int32 glyphLoadFlags() const { return m_loadFlags; }
    const FTC_ScalerRec& scaler() const { return m_scaler; }

protected:
    FTC_FaceID faceId() const { return const_cast<FreeTypeFont*>(this); }
    // The scaler for a query: the font's own; fonts that honour horizontal scales override it.
    virtual FTC_ScalerRec scalerFor(const Ratio* scale) const;
    // The face (sized by the scaler and with its Unicode map selected), or null.
    FT_Face sizedFace(FTC_ScalerRec& scaler) const;
    FT_Face lookupFace() const;
    // The glyph index of an allowed character, 0 for a refused or missing one.
    FT_UInt glyphIndex(unsigned short code) const;
    // The rendered glyph of the index from the image cache, pinned when node is given.
    FT_BitmapGlyph cachedGlyph(FTC_ScalerRec& scaler, FT_UInt index, FTC_Node* node) const;
    // The pen's advance (26.6) from the glyph of index to the glyph of next (0 for none): the
    // hinted advance plus the pair's kerning, but never so little that the two glyphs' ink (grey
    // pixels of a quarter coverage or more) comes closer than one blank pixel in a row where both
    // have ink. The narrow hinted glyphs of the
    // UI's fonts would otherwise touch: "r" and "n" merged into an "m" ("Intemet").
    long pairAdvance(FTC_ScalerRec& scaler, FT_UInt index, FT_UInt next) const;
    long measurePairAdvance(FTC_ScalerRec& scaler, FT_UInt index, FT_UInt next) const;

    FTC_Manager m_manager;
    FTC_CMapCache m_cmapCache;
    FTC_ImageCache m_imageCache;
    FTC_ScalerRec m_scaler;
    const AnyFontCharacterFilter& m_filter;
    FT_Int32 m_loadFlags;
    GlyphDimensions m_extremes;
    const unsigned char* m_bytes;
    unsigned long m_length;
    // Pair advances measured once, by scaler size and the two glyph indices: the ink clearance
    // scans both bitmaps. Guarded, as a font may be measured on more than one thread.
    mutable std::mutex m_pairLock;
    mutable std::unordered_map<unsigned long long, long> m_pairAdvances;
    int m_faceIndex;
    bool m_greyscale;
    int m_cmapIndex;
    int m_logicalTopOffset;
    int m_pixelTolerance;

private:
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    bool measureExtremes(FT_Face face);
};

}  // namespace hal

#endif
