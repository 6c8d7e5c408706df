// An OSD for the 2D library's tests and benchmarks that makes no surface at all: zaze emulates
// every surface in memory and does all of its work in software.
#ifndef TESTS_SUPPORT_NOPLATFORMOSD_H
#define TESTS_SUPPORT_NOPLATFORMOSD_H

#include "hal/zaze/AnyOsd.h"

class NoPlatformOsd : public zaze::AnyOsd {
public:
    zaze::AnyOsdSurface* createOsdSurface(void*, const USize&, const zaze::ColourModel&) override { return nullptr; }
    zaze::AnyOsdSurface* createOsdSurface(const USize&, const zaze::ColourModel&) override { return nullptr; }
};

#endif
