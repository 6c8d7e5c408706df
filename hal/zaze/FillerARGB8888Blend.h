// zaze::FillerARGB8888Blend: fills ARGB8888 rectangles with or without blending (BlenderARGBARGB8888's
// arithmetic).
#ifndef HAL_ZAZE_FILLERARGB8888BLEND_H
#define HAL_ZAZE_FILLERARGB8888BLEND_H

#include "hal/zaze/BlendFiller.h"
#include "hal/zaze/FillerARGB8888.h"

namespace zaze {

class FillerARGB8888Blend : public BlendFiller<FillerARGB8888, 8, uint32_t, ColourModel::ARGB8888> {};

}  // namespace zaze

#endif
