// zaze::BlitterConvertCLUT8: a CLUT8 source written into a direct-colour destination (flags
// exactly BLIT_CONVERT_CLUT8) through a table of the 256 source palette colours packed in the
// destination's model, built once per blit. Without a source palette it fails; alpha and rotation
// are not used.
#ifndef HAL_ZAZE_BLITTERCONVERTCLUT8_H
#define HAL_ZAZE_BLITTERCONVERTCLUT8_H

#include "hal/zaze/AnyBlitter.h"
#include "hal/zaze/BlitFlags.h"
#include "hal/zaze/PixelRows.h"

namespace zaze {

template <typename Pixel, ColourModel::Model Model, uint32_t (*Pack)(const Colour&)>
class BlitterConvertCLUT8 : public AnyBlitter {
public:
    bool supports(unsigned flags, const ColourModel& destination, const ColourModel* source) const override {
        return flags == BLIT_CONVERT_CLUT8 && destination == Model && source != nullptr && *source == ColourModel::CLUT8;
    }
    bool blit(unsigned, const ColourModel&, void* destinationAddress, unsigned destinationPitch, const void* sourceAddress,
              unsigned sourcePitch, const USize& sourceSize, const USize*, const ColourModel*, const Colour* sourcePalette,
              unsigned char, Rotation) const override {
        if (sourcePalette == nullptr || destinationAddress == nullptr || sourceAddress == nullptr || sourceSize.width < 0 ||
            sourceSize.height < 0)
            return false;
        Pixel table[256];
        for (unsigned i = 0; i < 256; ++i) table[i] = static_cast<Pixel>(Pack(sourcePalette[i]));
        convertClut8Rows(table, destinationAddress, destinationPitch, sourceAddress, sourcePitch,
                         unsigned(sourceSize.width), unsigned(sourceSize.height));
        return true;
    }
};

}  // namespace zaze

#endif
