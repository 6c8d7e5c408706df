// zaze::AnyFiller: a software fill of a rectangle of pixels at an address (width and height in
// pixels, pitch in bytes), for the colour models and blending it supports.
#ifndef HAL_ZAZE_ANYFILLER_H
#define HAL_ZAZE_ANYFILLER_H

#include "hal/zaze/ColourData.h"
#include "hal/zaze/ColourModel.h"

namespace zaze {

class AnyFiller {
public:
    virtual ~AnyFiller() {}

    virtual bool supports(const ColourModel& model, bool blend) const = 0;
    // False for a null address or a model it does not support.
    virtual bool fill(void* address, unsigned width, unsigned height, unsigned pitch, const ColourModel& model,
                      const ColourData& colour, bool blend) const = 0;
};

}  // namespace zaze

#endif
