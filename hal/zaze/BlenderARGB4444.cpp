/*
 * Narrows the 32-bit result of the four-bit channel blend to one pixel: 0x8F00 over 0xF000 gives
 * 0xF800.
 */
#include "hal/zaze/BlenderARGB4444.h"

#include "hal/zaze/ChannelBlend.h"

namespace zaze {

uint16_t BlenderARGB4444::blend(uint32_t source, uint32_t destination) {
    return static_cast<uint16_t>(ChannelBlend<4>::blend(source, destination));
}

}  // namespace zaze
