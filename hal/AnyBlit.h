// hal::AnyBlit: the access to the displayed OSD frame buffer that a display client supplies (the
// UI application client's, the MHEG engine's): lock gives the address and row pitch in bytes and
// holds the buffer until unlock, which releases it and shows the dirty rectangle.
#ifndef HAL_ANYBLIT_H
#define HAL_ANYBLIT_H

#include "utilities/URect.h"

namespace hal {

class AnyBlit {
public:
    virtual ~AnyBlit() {}

    // False, nothing locked, when the buffer cannot be had or an out-pointer is null.
    virtual bool lockOsd(void** address, int* pitch) = 0;
    virtual bool unlockOsd(const URect& dirty) = 0;
};

}  // namespace hal

#endif
