/*
 * Keeps two sizes of one font: m_scaler for drawing on the real output and m_metricScaler for
 * measuring text independently of that output. The constructor computes both, and initialise()
 * then derives the logical metrics and lowers the drawing height until the glyph extremes are
 * accepted. Width, kerning and resolution queries go through metricFace(), and each asks
 * FreeType's PFR functions first and falls back to the general ones.
 */
#include "hal/MhegFreeTypeFont.h"

#include "hal/TextArithmetic.h"

#include FT_PFR_H

namespace hal {

namespace {

// The face metrics taken when a face's own cannot be used.
const long kDefaultYMax = 231, kDefaultYMin = -62, kDefaultXMin = -40, kDefaultXMax = 271, kDefaultUnits = 256;

}  // namespace

MhegFreeTypeFont::MhegFreeTypeFont(FTC_Manager manager, FTC_CMapCache cmapCache, FTC_ImageCache imageCache,
                                   const unsigned char* bytes, unsigned long length, unsigned char size,
                                   unsigned outputWidth, unsigned outputHeight, bool greyscale, bool hinting, bool wide,
                                   bool useFaceMetrics, const AnyFontCharacterFilter& filter)
    : FreeTypeFont(manager, cmapCache, imageCache, bytes, length, 0, 0, greyscale, hinting, filter), m_size(size),
      m_aspect(wide ? Ratio(45, 64) : Ratio(45, 56)), m_outputWidth(outputWidth), m_outputHeight(outputHeight),
      m_wide(wide), m_logicalOutput{0, 0, 0, 0}, m_logical720{0, 0, 0, 0}, m_metricScaler(),
      m_metricLoadFlags(greyscale ? FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP : FT_LOAD_NO_SCALE | FT_LOAD_MONOCHROME),
      m_useFaceMetrics(useFaceMetrics) {
    // Scaler sizes count 64ths of a pixel, so size 24 becomes 1536.
    long long size64 = (long long)size * 64;
    // At exactly 720 x 576 the width follows the font's pixel aspect: 1536 high gives 1536 x 45 /
    // 56, rounded down to 1234.
    if (outputWidth == 720 && outputHeight == 576) {
        m_scaler.height = FT_UInt(size64);
        m_scaler.width = FT_UInt(divideRoundingDown(size64 * m_aspect.numerator(), m_aspect.denominator()));
    } else {
        long long height = divideRoundingDown(size64 * outputHeight, 576);
        m_scaler.height = FT_UInt(height);
        m_scaler.width = FT_UInt(wide ? height : divideRoundingDown(height * 8, 7));
    }
    m_pixelTolerance = outputWidth > 720 || outputHeight > 576 ? 1 : 0;
    // The copy carries over the scaler's remaining fields; only the size is then set back to the
    // 720 x 576 one. Shrinking in initialise() changes m_scaler alone, so measured advances do not
    // depend on it.
    m_metricScaler = m_scaler;
    m_metricScaler.height = FT_UInt(size64);
    m_metricScaler.width = FT_UInt(divideRoundingDown(size64 * m_aspect.numerator(), m_aspect.denominator()));
}

// Scales the bounding box from font units to pixels. With the default box, size 24, 576 lines and
// an aspect of 45/56, the ascent is 231 x 24 / 256 = 21.7, taken as 22, the descent 5.8 becomes 6,
// the left bound -3.01 becomes -4 and the right bound 20.4 becomes 21.
MhegFreeTypeFont::LogicalMetrics MhegFreeTypeFont::logicalMetrics(unsigned outputHeight, const Ratio& aspect) const {
    long yMax = kDefaultYMax, yMin = kDefaultYMin, xMin = kDefaultXMin, xMax = kDefaultXMax, units = kDefaultUnits;
    FT_Face face = m_useFaceMetrics ? lookupFace() : nullptr;
    // A face without units per em (a bitmap-only face) has no outline metrics to scale.
    if (face != nullptr && face->units_per_EM > 0) {
        yMax = face->bbox.yMax;
        yMin = face->bbox.yMin;
        xMin = face->bbox.xMin;
        xMax = face->bbox.xMax;
        units = face->units_per_EM;
    }
    long long o = (long long)m_size * outputHeight / 576;
    long long a = aspect.numerator(), b = aspect.denominator();
    LogicalMetrics m;
    m.ascent = int(divideAwayFromZero(yMax * o, units));
    // yMin is normally negative, below the baseline, so its sign is turned to give a positive
    // descent.
    m.descent = int(divideAwayFromZero(-yMin * o, units));
    m.left = int(divideAwayFromZero(xMin * a * o, b * units));
    m.right = int(divideAwayFromZero(xMax * a * o, b * units));
    return m;
}

bool MhegFreeTypeFont::initialise() {
    if (!FreeTypeFont::initialise()) return false;
    bool standard = m_outputWidth == 720 && m_outputHeight == 576;
    // These ratios match the width to height ratios the constructor gave m_scaler for the same
    // outputs.
    Ratio outputAspect = standard ? m_aspect : (m_wide ? Ratio(1, 1) : Ratio(8, 7));
    m_logicalOutput = logicalMetrics(m_outputHeight, outputAspect);
    m_logical720 = logicalMetrics(576, Ratio(45, 56));
    const LogicalMetrics& m = m_logicalOutput;
    bool sameAs720 = m == m_logical720;
    for (;;) {
        int top = m_extremes.top, bottom = m_extremes.bottom;
        // Extremes above the baseline are negative, hence the comparison with -ascent. A glyph may
        // touch the bounds only when the output metrics equal the 720 x 576 ones: with ascent 22,
        // a top of -22 fits in that case and fails otherwise.
        bool fits = sameAs720 ? bottom <= m.descent && top >= -m.ascent : bottom < m.descent && top > -m.ascent;
        // With the default metrics on an output whose metrics differ, the font is accepted at its
        // present height.
        if (fits || (!sameAs720 && !m_useFaceMetrics)) return true;
        // Shrink by what sticks out; by a twentieth when only the strict comparison fails.
        Ratio shrink(19, 20);
        // A top of -25 against an ascent of 22 scales the height by 22/25, so 1536 becomes 1351.
        // When both ends stick out, the top decides this pass and the next pass checks the bottom
        // again.
        if (top < -m.ascent && m.ascent >= 0)
            shrink = Ratio(m.ascent, -top);
        else if (bottom > m.descent && m.descent >= 0)
            shrink = Ratio(m.descent, bottom);
        long long height = divideRoundingDown((long long)m_scaler.height * shrink.numerator(), shrink.denominator());
        // Each pass must give a smaller height that is still positive; this is what guarantees
        // that the loop ends.
        if (height <= 0 || height >= (long long)m_scaler.height) return false;
        m_scaler.height = FT_UInt(height);
        // The base initialisation has to run again for the new height before the extremes are
        // compared once more.
        if (!FreeTypeFont::initialise()) return false;
    }
}

FTC_ScalerRec MhegFreeTypeFont::scalerFor(const Ratio* scale) const {
    FTC_ScalerRec scaler = m_scaler;
    if (scale != nullptr)
        scaler.width = FT_UInt(divideRoundingDown((long long)scaler.width * scale->numerator(), scale->denominator()));
    return scaler;
}

FT_Face MhegFreeTypeFont::metricFace() const {
    FTC_ScalerRec scaler = m_metricScaler;
    return sizedFace(scaler);
}

int MhegFreeTypeFont::getMetricsResolution() const {
    FT_Face face = metricFace();
    if (face == nullptr) return 0;
    FT_UInt outlineResolution = 0, metricsResolution = 0;
    // A nonzero result, as for a face that is not PFR, leads to the units per em. The advance and
    // kerning queries try PFR in the same way, so their values match this resolution.
    if (FT_Get_PFR_Metrics(face, &outlineResolution, &metricsResolution, nullptr, nullptr) == 0)
        return int(metricsResolution);
    return face->units_per_EM;
}

int MhegFreeTypeFont::getCharacterWidth(unsigned short code) const {
    // Glyph index 0 means the character has no glyph, so its width is 0 and no face is fetched.
    FT_UInt index = glyphIndex(code);
    FT_Face face = index != 0 ? metricFace() : nullptr;
    if (face == nullptr) return 0;
    FT_Pos advance = 0;
    if (FT_Get_PFR_Advance(face, index, &advance) == 0) return int(advance);
    // The flags contain FT_LOAD_NO_SCALE, which leaves the advance in font units instead of 64ths
    // of a pixel.
    if (FT_Load_Glyph(face, index, m_metricLoadFlags) != 0) return 0;
    return int(face->glyph->advance.x);
}

int MhegFreeTypeFont::getKerning(unsigned short left, unsigned short right) const {
    FT_UInt l = glyphIndex(left), r = glyphIndex(right);
    FT_Face face = l != 0 && r != 0 ? metricFace() : nullptr;
    if (face == nullptr) return 0;
    FT_Vector kerning;
    if (FT_Get_PFR_Kerning(face, l, r, &kerning) == 0) return int(kerning.x);
    if (FT_Get_Kerning(face, l, r, FT_KERNING_UNSCALED, &kerning) != 0) return 0;
    return int(kerning.x);
}

}  // namespace hal
