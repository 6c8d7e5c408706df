/*
 * Looks colours up in a borrowed palette, which must stay alive while it is set here.
 */
#include "hal/zaze/ColourConverterCLUT8.h"

namespace zaze {

Colour ColourConverterCLUT8::convert(const ColourData& value) const {
    if (m_palette == nullptr || value.value() > 255) return Colour();
    return m_palette[value.value()];
}

ColourData ColourConverterCLUT8::convert(const Colour& colour) const {
    if (m_palette == nullptr) return ColourData(0);
    // Linear search: among duplicate entries the lowest index wins, and alpha has to match too.
    for (unsigned i = 0; i < 256; ++i) {
        if (m_palette[i] == colour) return ColourData(i);
    }
    return ColourData(0);
}

}  // namespace zaze
