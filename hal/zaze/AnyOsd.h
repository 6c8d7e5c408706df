// zaze::AnyOsd: the platform's OSD as zaze reaches it, the maker of its surfaces. The set-top's
// implementation lies over the porting layer's OSD; zaze never owns it.
#ifndef HAL_ZAZE_ANYOSD_H
#define HAL_ZAZE_ANYOSD_H

#include "hal/zaze/AnyOsdSurface.h"

namespace zaze {

class AnyOsd {
public:
    virtual ~AnyOsd() {}

    // A new surface over an existing platform surface (a plane's), which it does not destroy;
    // null for no handle.
    virtual AnyOsdSurface* createOsdSurface(void* planeHandle, const USize& size, const ColourModel& model) = 0;
    // A new platform surface of that size and model, or null when the platform cannot make it.
    virtual AnyOsdSurface* createOsdSurface(const USize& size, const ColourModel& model) = 0;
};

}  // namespace zaze

#endif
