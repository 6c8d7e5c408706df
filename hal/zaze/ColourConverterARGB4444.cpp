/*
 * Converting there and back loses the low four bits: component 0x5A packs to 5 and returns as
 * 0x55.
 */
#include "hal/zaze/ColourConverterARGB4444.h"

namespace zaze {

Colour ColourConverterARGB4444::convert(const ColourData& value) const { return unpack(value.value()); }

ColourData ColourConverterARGB4444::convert(const Colour& colour) const { return ColourData(pack(colour)); }

}  // namespace zaze
