// zaze::FillerARGB4444Blend: fills ARGB4444 rectangles with or without blending (BlenderARGBARGB4444's
// arithmetic).
#ifndef HAL_ZAZE_FILLERARGB4444BLEND_H
#define HAL_ZAZE_FILLERARGB4444BLEND_H

#include "hal/zaze/BlendFiller.h"
#include "hal/zaze/FillerARGB4444.h"

namespace zaze {

class FillerARGB4444Blend : public BlendFiller<FillerARGB4444, 4, uint16_t, ColourModel::ARGB4444> {};

}  // namespace zaze

#endif
