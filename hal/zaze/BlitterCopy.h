// zaze::BlitterCopy: the plain copy (flags exactly BLIT_COPY) of rows of the destination's pixel
// size; one block when both areas are contiguous. It neither scales, blends nor rotates.
#ifndef HAL_ZAZE_BLITTERCOPY_H
#define HAL_ZAZE_BLITTERCOPY_H

#include "hal/zaze/AnyBlitter.h"

namespace zaze {

class BlitterCopy : public AnyBlitter {
public:
    bool supports(unsigned flags, const ColourModel& destination, const ColourModel* source) const override;
    // False for a null address or a pitch shorter than a row.
    bool blit(unsigned flags, const ColourModel& destination, void* destinationAddress, unsigned destinationPitch,
              const void* sourceAddress, unsigned sourcePitch, const USize& sourceSize, const USize* destinationSize,
              const ColourModel* source, const Colour* sourcePalette, unsigned char alpha,
              Rotation rotation) const override;
};

}  // namespace zaze

#endif
