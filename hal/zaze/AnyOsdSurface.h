// zaze::AnyOsdSurface: a pixel surface of the platform's OSD (a plane's surface or an off-screen
// one), or its emulation in memory. Zaze offers every fill and blit to it first and does in
// software what it leaves undone.
#ifndef HAL_ZAZE_ANYOSDSURFACE_H
#define HAL_ZAZE_ANYOSDSURFACE_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourData.h"
#include "hal/zaze/ColourModel.h"
#include "hal/zaze/Rotation.h"
#include "utilities/URect.h"

namespace zaze {

class AnyOsdSurface {
public:
    virtual ~AnyOsdSurface() {}

    // Takes a palette of 256 colours; true when taken.
    virtual bool setPalette(const Colour* colours) = 0;
    // True with the address of pixel (0, 0) and the row pitch in bytes.
    virtual bool lock(void*& address, unsigned& pitch) = 0;
    // Ends a lock; a null rectangle names no particular changed area.
    virtual void unlock(const URect* changed) = 0;
    // True when the platform did the fill, false when it left it to the caller.
    virtual bool fill(const ColourData& colour, const URect* area, bool blend) = 0;
    // The flags it did not carry out: 0 when done, otherwise all the flags it was given.
    virtual unsigned blit(AnyOsdSurface& source, const UPoint& destination, unsigned flags, const URect* sourceArea,
                          const USize* destinationSize, unsigned char alpha, Rotation rotation) = 0;
    virtual unsigned width() const = 0;
    virtual unsigned height() const = 0;
    virtual ColourModel colourModel() const = 0;
    // Surface-to-surface alpha blending, its arguments passed through to the platform; true when
    // done.
    virtual bool blend(AnyOsdSurface& source, const URect* area, unsigned first, unsigned second, unsigned char alpha,
                       int kind) = 0;
    // A copy within the surface; true when done.
    virtual bool copy(const URect* from, const URect* to) = 0;
};

}  // namespace zaze

#endif
