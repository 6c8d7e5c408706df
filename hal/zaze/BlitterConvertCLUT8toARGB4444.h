// zaze::BlitterConvertCLUT8toARGB4444: CLUT8 sources into ARGB4444 destinations.
#ifndef HAL_ZAZE_BLITTERCONVERTCLUT8TOARGB4444_H
#define HAL_ZAZE_BLITTERCONVERTCLUT8TOARGB4444_H

#include "hal/zaze/BlitterConvertCLUT8.h"
#include "hal/zaze/ColourConverterARGB4444.h"

namespace zaze {

class BlitterConvertCLUT8toARGB4444 : public BlitterConvertCLUT8<uint16_t, ColourModel::ARGB4444, &ColourConverterARGB4444::pack> {};

}  // namespace zaze

#endif
