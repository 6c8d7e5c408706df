/*
 * Routes both virtual conversions through the static pack and unpack, so they share one layout
 * with the CLUT8 blitter's table.
 */
#include "hal/zaze/ColourConverterARGB8888.h"

namespace zaze {

Colour ColourConverterARGB8888::convert(const ColourData& value) const { return unpack(value.value()); }

ColourData ColourConverterARGB8888::convert(const Colour& colour) const { return ColourData(pack(colour)); }

}  // namespace zaze
