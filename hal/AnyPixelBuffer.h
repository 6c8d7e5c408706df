// hal::AnyPixelBuffer: the pixels beneath a draw context: the locked OSD frame buffer or an
// off-screen array. Addresses are given only while it is locked.
#ifndef HAL_ANYPIXELBUFFER_H
#define HAL_ANYPIXELBUFFER_H

#include "utilities/URect.h"

namespace hal {

class AnyPixelBuffer {
public:
    virtual ~AnyPixelBuffer() {}

    // The address of pixel (x, y) with the row pitch in bytes written through pitch; null when not
    // locked or there is no memory.
    virtual unsigned char* getBuffer(int x, int y, int* pitch) = 0;
    virtual bool resize(int width, int height) = 0;
    virtual bool lockBuffer() = 0;
    // Ends the lock; the dirty rectangle is what changed.
    virtual void unlockBuffer(const URect& dirty) = 0;
};

}  // namespace hal

#endif
