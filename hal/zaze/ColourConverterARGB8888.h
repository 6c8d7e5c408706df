// zaze::ColourConverterARGB8888: colours to A8R8G8B8 words and back, byte for byte.
#ifndef HAL_ZAZE_COLOURCONVERTERARGB8888_H
#define HAL_ZAZE_COLOURCONVERTERARGB8888_H

#include "hal/zaze/AnyColourConverter.h"

namespace zaze {

class ColourConverterARGB8888 : public AnyColourConverter {
public:
    Colour convert(const ColourData& value) const override;
    ColourData convert(const Colour& colour) const override;
    void usePalette(const Colour*) override {}

    // Static, so that the CLUT8 blitter can take its address as a template argument and call it
    // without a converter object.
    static uint32_t pack(const Colour& colour) {
        // Widening to uint32_t before the shift keeps a high alpha out of int's sign bit;
        // Colour(255, 16, 32, 48) gives 0xFF102030.
        return uint32_t(colour.alpha) << 24 | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
    }
    static Colour unpack(uint32_t value) {
        // Each cast keeps just the low eight bits, which makes masks unnecessary.
        return Colour(uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    }
};

}  // namespace zaze

#endif
