/*
 * Applies the eight-bit channel blend to one pixel: 0x80FF0000 over 0xFF000000 gives 0xFF800000.
 */
#include "hal/zaze/BlenderARGB8888.h"

#include "hal/zaze/ChannelBlend.h"

namespace zaze {

uint32_t BlenderARGB8888::blend(uint32_t source, uint32_t destination) {
    return static_cast<uint32_t>(ChannelBlend<8>::blend(source, destination));
}

}  // namespace zaze
