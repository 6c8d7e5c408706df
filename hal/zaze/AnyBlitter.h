// zaze::AnyBlitter: a software blit between two locked pixel areas (addresses of their top-left
// pixels, pitches in bytes), for the flag sets and colour models it supports.
#ifndef HAL_ZAZE_ANYBLITTER_H
#define HAL_ZAZE_ANYBLITTER_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourModel.h"
#include "hal/zaze/Rotation.h"
#include "utilities/USize.h"

namespace zaze {

class AnyBlitter {
public:
    virtual ~AnyBlitter() {}

    virtual bool supports(unsigned flags, const ColourModel& destination, const ColourModel* source) const = 0;
    virtual bool blit(unsigned flags, const ColourModel& destination, void* destinationAddress, unsigned destinationPitch,
                      const void* sourceAddress, unsigned sourcePitch, const USize& sourceSize,
                      const USize* destinationSize, const ColourModel* source, const Colour* sourcePalette,
                      unsigned char alpha, Rotation rotation) const = 0;
};

}  // namespace zaze

#endif
