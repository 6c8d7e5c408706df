/*
 * Turns calls on the 2D library's surfaces into ZAZ_Osd calls on the handle each surface holds,
 * with rectangles converted on the way by zazRect. PortingLayerOsd makes the surfaces, and the
 * last argument it gives them says whether they own that handle. Calls that take a source surface
 * need one of this same class, because they read its handle directly.
 */
#include "tests/support/PortingLayerOsd.h"

#include <new>

namespace {

// A negative width or height becomes 0, since the cast to unsigned would turn -1 into 4294967295.
ZAZ_OsdRect zazRect(const URect& rect) {
    return ZAZ_OsdRect{rect.left, rect.top, uint32_t(rect.Width() > 0 ? rect.Width() : 0),
                       uint32_t(rect.Height() > 0 ? rect.Height() : 0)};
}

}  // namespace

PortingLayerOsdSurface::~PortingLayerOsdSurface() {
    // A plane's surface is only wrapped, so its handle must outlive this object.
    if (m_owned) ZAZ_OsdSurfaceDestroy(m_handle);
}

bool PortingLayerOsdSurface::setPalette(const zaze::Colour* colours) {
    // The colours are passed on by a cast, not converted, so both types must keep the same size
    // and member order; the build stops when the sizes differ.
    static_assert(sizeof(zaze::Colour) == sizeof(ZAZ_Colour), "palette entries are four bytes A, R, G, B");
    ZAZ_OsdSurfaceSetPalette(m_handle, reinterpret_cast<const ZAZ_Colour*>(colours));
    return true;
}

bool PortingLayerOsdSurface::lock(void*& address, unsigned& pitch) {
    ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(m_handle);
    // On failure both results are cleared, so the caller isn't left with values from an earlier
    // lock.
    if (memory == nullptr || memory->address == nullptr) {
        address = nullptr;
        pitch = 0;
        return false;
    }
    address = memory->address;
    pitch = memory->pitch;
    return true;
}

void PortingLayerOsdSurface::unlock(const URect* changed) {
    // A null rectangle is passed on as null, which is not the same as an empty one.
    if (changed == nullptr) {
        ZAZ_OsdSurfaceUnlock(m_handle, nullptr);
        return;
    }
    ZAZ_OsdRect rect = zazRect(*changed);
    ZAZ_OsdSurfaceUnlock(m_handle, &rect);
}

bool PortingLayerOsdSurface::fill(const zaze::ColourData& colour, const URect* area, bool blend) {
    uint32_t value = colour.value();
    if (area == nullptr) return ZAZ_OsdSurfaceFillRect(m_handle, &value, nullptr, blend ? 1 : 0) == 1;
    ZAZ_OsdRect rect = zazRect(*area);
    return ZAZ_OsdSurfaceFillRect(m_handle, &value, &rect, blend ? 1 : 0) == 1;
}

unsigned PortingLayerOsdSurface::blit(zaze::AnyOsdSurface& source, const UPoint& destination, unsigned flags,
                                      const URect* sourceArea, const USize* destinationSize, unsigned char alpha,
                                      zaze::Rotation) {
    PortingLayerOsdSurface* from = dynamic_cast<PortingLayerOsdSurface*>(&source);
    // A source of another class has no handle to read, so nothing is drawn and the flags come back
    // as they were given.
    if (from == nullptr) return flags;
    // Without a destination size, width and height go down as 0.
    int width = destinationSize != nullptr ? destinationSize->width : 0;
    int height = destinationSize != nullptr ? destinationSize->height : 0;
    if (sourceArea == nullptr)
        return ZAZ_OsdSurfaceBlit(m_handle, from->m_handle, flags, destination.x, destination.y, width, height, nullptr, alpha);
    ZAZ_OsdRect rect = zazRect(*sourceArea);
    return ZAZ_OsdSurfaceBlit(m_handle, from->m_handle, flags, destination.x, destination.y, width, height, &rect, alpha);
}

bool PortingLayerOsdSurface::blend(zaze::AnyOsdSurface& source, const URect* area, unsigned first, unsigned second,
                                   unsigned char alpha, int kind) {
    PortingLayerOsdSurface* from = dynamic_cast<PortingLayerOsdSurface*>(&source);
    // Unlike fill and blit, which pass a missing area on as null, this needs one.
    if (from == nullptr || area == nullptr) return false;
    ZAZ_OsdRect rect = zazRect(*area);
    return ZAZ_OsdAlphaBlendSurfaces(m_handle, from->m_handle, &rect, int(first), int(second), alpha, kind) == 1;
}

bool PortingLayerOsdSurface::copy(const URect* from, const URect* to) {
    if (from == nullptr || to == nullptr) return false;
    ZAZ_OsdRect source = zazRect(*from), destination = zazRect(*to);
    return ZAZ_OsdCopy(m_handle, &source, &destination) == 1;
}

zaze::AnyOsdSurface* PortingLayerOsd::createOsdSurface(void* planeHandle, const USize& size, const zaze::ColourModel& model) {
    if (planeHandle == nullptr) return nullptr;
    return new (std::nothrow) PortingLayerOsdSurface(static_cast<ZAZ_OsdSurfaceHandle*>(planeHandle), size, model, false);
}

zaze::AnyOsdSurface* PortingLayerOsd::createOsdSurface(const USize& size, const zaze::ColourModel& model) {
    // Checked while the sizes are still signed, before the casts below make them unsigned.
    if (size.width < 1 || size.height < 1) return nullptr;
    ZAZ_OsdSurfaceDescription description = {uint32_t(size.width), uint32_t(size.height),
                                             zaz_osd_colour_model_from_middleware(int(model.model()))};
    ZAZ_OsdSurfaceHandle* handle = ZAZ_OsdSurfaceCreate(&description, nullptr, nullptr);
    if (handle == nullptr) return nullptr;
    PortingLayerOsdSurface* surface = new (std::nothrow) PortingLayerOsdSurface(handle, size, model, true);
    // With no surface object there is no destructor to release the handle, so it is destroyed
    // here.
    if (surface == nullptr) ZAZ_OsdSurfaceDestroy(handle);
    return surface;
}
