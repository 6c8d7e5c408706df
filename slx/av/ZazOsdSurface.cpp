#include "slx/av/ZazOsdSurface.h"

#include "slx/av/ZazOsdConversions.h"

using ZazOsdConversions::zazRect;

ZazOsdSurface::ZazOsdSurface()
    : m_size(0, 0), m_model(zaze::ColourModel::ARGB8888), m_description{0, 0, ZAZ_OSD_ARGB8888}, m_handle(nullptr), m_owned(false) {}

ZazOsdSurface::~ZazOsdSurface() {
    if (m_owned && m_handle != nullptr) ZAZ_OsdSurfaceDestroy(m_handle);
}

bool ZazOsdSurface::initialise(const USize& size, const zaze::ColourModel& model) {
    if (m_handle != nullptr) return true;
    if (size.width < 1 || size.height < 1) return false;
    m_size = size;
    m_model = model;
    m_owned = true;
    m_description = ZAZ_OsdSurfaceDescription{uint32_t(size.width), uint32_t(size.height), ZazOsdConversions::zazColourModel(model)};
    m_handle = ZAZ_OsdSurfaceCreate(&m_description, nullptr, nullptr);
    return m_handle != nullptr;
}

bool ZazOsdSurface::initialise(ZAZ_OsdSurfaceHandle* handle, const USize& size, const zaze::ColourModel& model) {
    if (m_handle != nullptr) return true;
    m_size = size;
    m_model = model;
    m_owned = false;
    m_handle = handle;
    return m_handle != nullptr;
}

bool ZazOsdSurface::setPalette(const zaze::Colour* colours) {
    ZAZ_OsdSurfaceSetPalette(m_handle, ZazOsdConversions::zazPalette(colours));
    return true;
}

bool ZazOsdSurface::lock(void*& address, unsigned& pitch) {
    ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(m_handle);
    if (memory == nullptr || memory->address == nullptr) {
        address = nullptr;
        pitch = 0;
        return false;
    }
    address = memory->address;
    pitch = memory->pitch;
    return true;
}

void ZazOsdSurface::unlock(const URect* changed) {
    if (changed == nullptr) {
        ZAZ_OsdSurfaceUnlock(m_handle, nullptr);
        return;
    }
    ZAZ_OsdRect rect = zazRect(*changed);
    ZAZ_OsdSurfaceUnlock(m_handle, &rect);
}

bool ZazOsdSurface::fill(const zaze::ColourData& colour, const URect* area, bool blend) {
    uint32_t value = colour.value();
    if (area == nullptr) return ZAZ_OsdSurfaceFillRect(m_handle, &value, nullptr, blend ? 1 : 0) == 1;
    ZAZ_OsdRect rect = zazRect(*area);
    return ZAZ_OsdSurfaceFillRect(m_handle, &value, &rect, blend ? 1 : 0) == 1;
}

// The platform's blit has no rotation: a rotated blit is left to the 2D library, as is one from a
// surface that is not the platform's.
unsigned ZazOsdSurface::blit(zaze::AnyOsdSurface& source, const UPoint& destination, unsigned flags,
                             const URect* sourceArea, const USize* destinationSize, unsigned char alpha,
                             zaze::Rotation rotation) {
    ZazOsdSurface* from = dynamic_cast<ZazOsdSurface*>(&source);
    if (from == nullptr || ZazOsdConversions::zazRotation(rotation) != 0) return flags;
    int width = destinationSize != nullptr ? destinationSize->width : 0;
    int height = destinationSize != nullptr ? destinationSize->height : 0;
    if (sourceArea == nullptr)
        return ZAZ_OsdSurfaceBlit(m_handle, from->m_handle, flags, destination.x, destination.y, width, height, nullptr, alpha);
    ZAZ_OsdRect rect = zazRect(*sourceArea);
    return ZAZ_OsdSurfaceBlit(m_handle, from->m_handle, flags, destination.x, destination.y, width, height, &rect, alpha);
}

bool ZazOsdSurface::blend(zaze::AnyOsdSurface& source, const URect* area, unsigned first, unsigned second,
                          unsigned char alpha, int kind) {
    ZazOsdSurface* from = dynamic_cast<ZazOsdSurface*>(&source);
    if (from == nullptr || area == nullptr) return false;
    ZAZ_OsdRect rect = zazRect(*area);
    return ZAZ_OsdAlphaBlendSurfaces(m_handle, from->m_handle, &rect, int(first), int(second), alpha, kind) == 1;
}

bool ZazOsdSurface::copy(const URect* from, const URect* to) {
    if (from == nullptr || to == nullptr) return false;
    ZAZ_OsdRect source = zazRect(*from), destination = zazRect(*to);
    return ZAZ_OsdCopy(m_handle, &source, &destination) == 1;
}
