// zaze::AnyColourConverter: turns colours into pixel values of one colour model and back.
#ifndef HAL_ZAZE_ANYCOLOURCONVERTER_H
#define HAL_ZAZE_ANYCOLOURCONVERTER_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourData.h"

namespace zaze {

class AnyColourConverter {
public:
    virtual ~AnyColourConverter() {}

    virtual Colour convert(const ColourData& value) const = 0;
    virtual ColourData convert(const Colour& colour) const = 0;
    // The palette of 256 colours to use (not owned; null for none). Direct-colour converters
    // ignore it.
    virtual void usePalette(const Colour* palette) = 0;
};

}  // namespace zaze

#endif
