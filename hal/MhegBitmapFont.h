// hal::MhegBitmapFont: the built-in system font for MHEG-5 text: glyphs of the given size, the
// metrics MHEG's logical layout needs (the font's advances and kerning in 1/2048 em, a pixel
// aspect of 45/56) and a character filter that decides which characters the scene may show.
#ifndef HAL_MHEGBITMAPFONT_H
#define HAL_MHEGBITMAPFONT_H

#include "hal/AnyFontCharacterFilter.h"
#include "hal/BitmapFont.h"

namespace hal {

class MhegBitmapFont : public BitmapFont {
public:
    // The filter must outlive the font.
    MhegBitmapFont(int fontNumber, const AnyFontCharacterFilter& filter);

    // The character, decoded to UCS-2, must be allowed by the filter; then the bitmap font's rule.
    bool getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const override;
    // Entry code - 32 of hal::SystemFontCharacterWidths (1/2048 em).
    int getCharacterWidth(unsigned short code) const override;
    // The adjustment of the pair in hal::SystemFontKerningData (1/2048 em), 0 when it holds none.
    int getKerning(unsigned short left, unsigned short right) const override;
    int getMetricsResolution() const override { return 2048; }
    int getPointSize() const override { return m_size; }
    Ratio pixelAspectRatio() const override { return Ratio(45, 56); }

private:
    const AnyFontCharacterFilter& m_filter;
    int m_size;
};

}  // namespace hal

#endif
