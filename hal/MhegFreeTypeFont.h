// hal::MhegFreeTypeFont: an outline font sized and measured for MHEG-5 scenes. Text is laid out in
// the scene's logical 720 x 576 space, in the font's own units (advances and kerning unscaled),
// with a pixel aspect of 45/56 (45/64 for the wide variant), and drawn on the real output: the
// scaler is the size scaled to the output's height, the width by the output's aspect, and
// horizontal scales given to the glyph queries squeeze the glyphs. The logical metrics (ascent,
// descent, left and right bounds) come from the face's bounding box and units per em, or from
// defaults for a face without usable metrics (a bitmap-only face has no units per em), for the
// output and for 720 x 576; the font is shrunk in height until its glyphs fit them.
#ifndef HAL_MHEGFREETYPEFONT_H
#define HAL_MHEGFREETYPEFONT_H

#include "hal/FreeTypeFont.h"

namespace hal {

class MhegFreeTypeFont : public FreeTypeFont {
public:
    // Ascent and descent (positive pixels below and above the baseline) and the horizontal bounds.
    struct LogicalMetrics {
        int ascent;
        int descent;
        int left;
        int right;
        bool operator==(const LogicalMetrics& o) const {
            return ascent == o.ascent && descent == o.descent && left == o.left && right == o.right;
        }
    };

    MhegFreeTypeFont(FTC_Manager manager, FTC_CMapCache cmapCache, FTC_ImageCache imageCache,
                     const unsigned char* bytes, unsigned long length, unsigned char size, unsigned outputWidth,
                     unsigned outputHeight, bool greyscale, bool hinting, bool wide, bool useFaceMetrics,
                     const AnyFontCharacterFilter& filter);

    // The FreeType font's initialisation, then the font is shrunk in height until its extremes fit
    // the output's logical metrics; false when an initialisation fails.
    bool initialise() override;

    int getLogicalXOffsetLeft() const override { return -m_logical720.left; }
    int getMinTabWidth() const override { return -m_logical720.left; }
    int getLogicalHeightInPixels() const override { return m_logical720.ascent + m_logical720.descent; }
    // Advances and kerning in font units (0 for refused or missing characters).
    int getCharacterWidth(unsigned short code) const override;
    int getKerning(unsigned short left, unsigned short right) const override;
    // The face's PFR metrics resolution, else its units per em; 0 when it cannot be had.
    int getMetricsResolution() const override;
    int getPointSize() const override { return m_size; }
    Ratio pixelAspectRatio() const override { return m_aspect; }
    int getLogicalYOffsetTop() const override { return m_logical720.ascent; }
    bool horizontalScalingSupported() const override { return true; }

    const LogicalMetrics& outputMetrics() const { return m_logicalOutput; }
    const LogicalMetrics& logical720x576() const { return m_logical720; }
    const FTC_ScalerRec& metricScaler() const { return m_metricScaler; }

protected:
    // The font's scaler with its width multiplied by the scale (rounded down).
    FTC_ScalerRec scalerFor(const Ratio* scale) const override;

private:
    LogicalMetrics logicalMetrics(unsigned outputHeight, const Ratio& aspect) const;
    // The face with the Unicode map selected and sized by the metric scaler, or null.
    FT_Face metricFace() const;

    unsigned char m_size;
    Ratio m_aspect;
    unsigned m_outputWidth;
    unsigned m_outputHeight;
    bool m_wide;
    LogicalMetrics m_logicalOutput;
    LogicalMetrics m_logical720;
    FTC_ScalerRec m_metricScaler;
    FT_Int32 m_metricLoadFlags;
    bool m_useFaceMetrics;
};

}  // namespace hal

#endif
