// zaze::ColourConverterCLUT8: palette indexes and the colours of a 256-entry palette it refers to.
#ifndef HAL_ZAZE_COLOURCONVERTERCLUT8_H
#define HAL_ZAZE_COLOURCONVERTERCLUT8_H

#include "hal/zaze/AnyColourConverter.h"

namespace zaze {

class ColourConverterCLUT8 : public AnyColourConverter {
public:
    ColourConverterCLUT8() : m_palette(nullptr) {}

    // The entry for values 0 to 255; transparent black for others or without a palette.
    Colour convert(const ColourData& value) const override;
    // The first entry exactly equal to the colour; 0 when none is or there is no palette.
    ColourData convert(const Colour& colour) const override;
    void usePalette(const Colour* palette) override { m_palette = palette; }

private:
    const Colour* m_palette;
};

}  // namespace zaze

#endif
