// zaze::FillerARGB8888: sets every pixel of a ARGB8888 rectangle to one value, without blending.
#ifndef HAL_ZAZE_FILLERARGB8888_H
#define HAL_ZAZE_FILLERARGB8888_H

#include "hal/zaze/PlainFiller.h"

namespace zaze {

class FillerARGB8888 : public PlainFiller<uint32_t, ColourModel::ARGB8888> {};

}  // namespace zaze

#endif
