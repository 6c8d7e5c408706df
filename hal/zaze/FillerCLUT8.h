// zaze::FillerCLUT8: sets every pixel of a CLUT8 rectangle to one value, without blending.
#ifndef HAL_ZAZE_FILLERCLUT8_H
#define HAL_ZAZE_FILLERCLUT8_H

#include "hal/zaze/PlainFiller.h"

namespace zaze {

class FillerCLUT8 : public PlainFiller<uint8_t, ColourModel::CLUT8> {};

}  // namespace zaze

#endif
