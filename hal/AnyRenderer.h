// hal::AnyRenderer: the z-order of a display client's surfaces and the redraw of the changed
// part of the screen into its on-screen draw context.
#ifndef HAL_ANYRENDERER_H
#define HAL_ANYRENDERER_H

#include "hal/AnySurface.h"
#include "hal/zaze/ColourData.h"

namespace hal {

class AnyRenderer {
public:
    // Redraws the dirty rectangle (the whole screen when asked or after a refresh request).
    virtual bool render(bool fullScreen) = 0;
    virtual bool hasVisibleSurfaces() const = 0;
    virtual void requestFullScreenRefresh() = 0;
    virtual void makeDirty(const URect& rect) = 0;
    virtual bool insertOnTopOfDisplay(AnySurface& surface) = 0;
    virtual bool bringToFront(AnySurface& surface) = 0;
    virtual bool sendToBack(AnySurface& surface) = 0;
    // Moves the second surface directly in front of the reference.
    virtual bool putInFrontOf(AnySurface& reference, AnySurface& moved) = 0;
    // Moves the second surface directly behind the reference.
    virtual bool putBehind(AnySurface& reference, AnySurface& moved) = 0;
    virtual bool remove(AnySurface& surface) = 0;
    virtual void setEraseColour(const zaze::ColourData& colour) = 0;
    virtual ~AnyRenderer() {}
};

}  // namespace hal

#endif
