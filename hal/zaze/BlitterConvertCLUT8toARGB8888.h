// zaze::BlitterConvertCLUT8toARGB8888: CLUT8 sources into ARGB8888 destinations.
#ifndef HAL_ZAZE_BLITTERCONVERTCLUT8TOARGB8888_H
#define HAL_ZAZE_BLITTERCONVERTCLUT8TOARGB8888_H

#include "hal/zaze/BlitterConvertCLUT8.h"
#include "hal/zaze/ColourConverterARGB8888.h"

namespace zaze {

class BlitterConvertCLUT8toARGB8888 : public BlitterConvertCLUT8<uint32_t, ColourModel::ARGB8888, &ColourConverterARGB8888::pack> {};

}  // namespace zaze

#endif
