// ZazOsd: the platform's OSD as the 2D library reaches it: the maker of ZazOsdSurfaces over the
// porting layer's surfaces. The set-top root object owns one and builds the 2D library's factory
// over it; the OSD devices get their plane surfaces through that factory.
#ifndef SLX_AV_ZAZOSD_H
#define SLX_AV_ZAZOSD_H

#include "hal/zaze/AnyOsd.h"

class ZazOsd : public zaze::AnyOsd {
public:
    // A surface over a plane's existing surface (not owned); null for no handle.
    zaze::AnyOsdSurface* createOsdSurface(void* planeHandle, const USize& size, const zaze::ColourModel& model) override;
    // A new off-screen surface it owns; null when the porting layer cannot make it.
    zaze::AnyOsdSurface* createOsdSurface(const USize& size, const zaze::ColourModel& model) override;
};

#endif
