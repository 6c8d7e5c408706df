// zaze::BlenderARGB8888: one colour blended over one ARGB8888 pixel, source over destination: a
// transparent source leaves the pixel, a transparent pixel takes the source exactly.
#ifndef HAL_ZAZE_BLENDERARGB8888_H
#define HAL_ZAZE_BLENDERARGB8888_H

#include <cstdint>

namespace zaze {

class BlenderARGB8888 {
public:
    static uint32_t blend(uint32_t source, uint32_t destination);
};

}  // namespace zaze

#endif
