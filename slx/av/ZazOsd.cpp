#include "slx/av/ZazOsd.h"

#include "slx/av/ZazOsdSurface.h"

#include <memory>
#include <new>

zaze::AnyOsdSurface* ZazOsd::createOsdSurface(void* planeHandle, const USize& size, const zaze::ColourModel& model) {
    if (planeHandle == nullptr) return nullptr;
    std::unique_ptr<ZazOsdSurface> surface(new (std::nothrow) ZazOsdSurface);
    if (surface == nullptr || !surface->initialise(static_cast<ZAZ_OsdSurfaceHandle*>(planeHandle), size, model)) return nullptr;
    return surface.release();
}

zaze::AnyOsdSurface* ZazOsd::createOsdSurface(const USize& size, const zaze::ColourModel& model) {
    std::unique_ptr<ZazOsdSurface> surface(new (std::nothrow) ZazOsdSurface);
    if (surface == nullptr || !surface->initialise(size, model)) return nullptr;
    return surface.release();
}
