// The value of one pixel of a graphics surface, as its colour model stores it: the index of a
// CLUT8 surface, the 16-bit word of ARGB4444, the 32-bit word of ARGB8888; 0xDEADBEEF when the
// surface cannot be locked. The caller holds whatever lock the surface's drawers hold.
#ifndef TESTS_SLX_AV_SUPPORT_SURFACEPIXEL_H
#define TESTS_SLX_AV_SUPPORT_SURFACEPIXEL_H

#include "hal/zaze/Surface.h"

#include <cstddef>
#include <cstdint>

namespace osdplanes {

inline uint32_t surfacePixel(zaze::Surface& surface, int x, int y) {
    void* address = nullptr;
    unsigned pitch = 0;
    if (!surface.lock(address, pitch)) return 0xDEADBEEF;
    const uint8_t* row = static_cast<const uint8_t*>(address) + size_t(y) * pitch;
    uint32_t value = 0;
    switch (surface.colourModel().model()) {
        case zaze::ColourModel::CLUT8: value = row[x]; break;
        case zaze::ColourModel::ARGB4444: value = reinterpret_cast<const uint16_t*>(row)[x]; break;
        default: value = reinterpret_cast<const uint32_t*>(row)[x]; break;
    }
    surface.unlock(nullptr);
    return value;
}

}  // namespace osdplanes

#endif
