// zaze::BlenderARGB4444: one colour blended over one ARGB4444 pixel, source over destination: a
// transparent source leaves the pixel, a transparent pixel takes the source exactly.
#ifndef HAL_ZAZE_BLENDERARGB4444_H
#define HAL_ZAZE_BLENDERARGB4444_H

#include <cstdint>

namespace zaze {

class BlenderARGB4444 {
public:
    static uint16_t blend(uint32_t source, uint32_t destination);
};

}  // namespace zaze

#endif
