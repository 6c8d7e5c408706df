/*
 * Hands out pixel addresses in the OSD frame buffer between a successful lockBuffer and the next
 * unlockBuffer; outside that span getBuffer gives null.
 */
#include "hal/OsdPixelBuffer.h"

#include <cstddef>

namespace hal {

unsigned char* OsdPixelBuffer::getBuffer(int x, int y, int* pitch) {
    if (!m_locked || pitch == nullptr || m_address == nullptr) return nullptr;
    *pitch = m_pitch;
    // With 4 bytes a pixel and a pitch of 2880, pixel (10, 2) lies 40 + 5760 = 5800 bytes in.
    return static_cast<unsigned char*>(m_address) + ptrdiff_t(x) * m_bytesPerPixel + ptrdiff_t(y) * m_pitch;
}

bool OsdPixelBuffer::lockBuffer() {
    if (m_locked) return false;
    m_locked = m_blit.lockOsd(&m_address, &m_pitch);
    if (!m_locked) {
        m_address = nullptr;
        m_pitch = 0;
    }
    return m_locked;
}

void OsdPixelBuffer::unlockBuffer(const URect& dirty) {
    m_blit.unlockOsd(dirty);
    m_locked = false;
}

}  // namespace hal
