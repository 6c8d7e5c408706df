// zaze::ColourConverterARGB4444: colours to A4R4G4B4 by the top 4 bits of each component, and back
// with each 4-bit component times 17.
#ifndef HAL_ZAZE_COLOURCONVERTERARGB4444_H
#define HAL_ZAZE_COLOURCONVERTERARGB4444_H

#include "hal/zaze/AnyColourConverter.h"

namespace zaze {

class ColourConverterARGB4444 : public AnyColourConverter {
public:
    Colour convert(const ColourData& value) const override;
    ColourData convert(const Colour& colour) const override;
    void usePalette(const Colour*) override {}

    static uint32_t pack(const Colour& colour) {
        return uint32_t(colour.alpha >> 4) << 12 | uint32_t(colour.red >> 4) << 8 | uint32_t(colour.green >> 4) << 4 |
               uint32_t(colour.blue >> 4);
    }
    static Colour unpack(uint32_t value) {
        return Colour(uint8_t(((value >> 12) & 0xF) * 17), uint8_t(((value >> 8) & 0xF) * 17),
                      uint8_t(((value >> 4) & 0xF) * 17), uint8_t((value & 0xF) * 17));
    }
};

}  // namespace zaze

#endif
