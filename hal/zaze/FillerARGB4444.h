// zaze::FillerARGB4444: sets every pixel of a ARGB4444 rectangle to one value, without blending.
#ifndef HAL_ZAZE_FILLERARGB4444_H
#define HAL_ZAZE_FILLERARGB4444_H

#include "hal/zaze/PlainFiller.h"

namespace zaze {

class FillerARGB4444 : public PlainFiller<uint16_t, ColourModel::ARGB4444> {};

}  // namespace zaze

#endif
