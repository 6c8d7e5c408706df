// hal::OsdPixelBuffer: the displayed OSD frame buffer through the client's hal::AnyBlit. Locks
// do not nest; it has the display's size and cannot be resized.
#ifndef HAL_OSDPIXELBUFFER_H
#define HAL_OSDPIXELBUFFER_H

#include "hal/AnyBlit.h"
#include "hal/AnyPixelBuffer.h"

namespace hal {

class OsdPixelBuffer : public AnyPixelBuffer {
public:
    OsdPixelBuffer(AnyBlit& blit, int bytesPerPixel)
        : m_blit(blit), m_address(nullptr), m_bytesPerPixel(bytesPerPixel), m_pitch(0), m_locked(false) {}

    unsigned char* getBuffer(int x, int y, int* pitch) override;
    bool resize(int, int) override { return false; }
    // False when already locked or when the OSD cannot be locked.
    bool lockBuffer() override;
    // Passes the dirty rectangle on to the OSD, locked or not.
    void unlockBuffer(const URect& dirty) override;

private:
    AnyBlit& m_blit;
    void* m_address;
    int m_bytesPerPixel;
    int m_pitch;
    bool m_locked;
};

}  // namespace hal

#endif
