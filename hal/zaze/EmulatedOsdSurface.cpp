/*
 * Backs an OSD surface with one contiguous array and declines the drawing work, so pixels are
 * reached through lock(). That call fails until initialise() has succeeded.
 */
#include "hal/zaze/EmulatedOsdSurface.h"

#include "hal/zaze/PixelByteCount.h"

#include <new>

namespace zaze {

EmulatedOsdSurface::EmulatedOsdSurface(unsigned width, unsigned height, const ColourModel& model)
    : m_width(width), m_height(height), m_model(model) {}

bool EmulatedOsdSurface::initialise() {
    // A repeated call keeps the existing array and its contents.
    if (m_pixels) return true;
    size_t bytes = 0;
    if (!pixelByteCount(m_width, m_height, m_model.pixelSize(), bytes)) return false;
    // The trailing () zeroes the array: transparent black in the ARGB models, index 0 in CLUT8.
    m_pixels.reset(new (std::nothrow) unsigned char[bytes]());
    return m_pixels != nullptr;
}

// Accepts the palette without keeping it; the array holds bare indexes, so their colours must come
// from elsewhere.
bool EmulatedOsdSurface::setPalette(const Colour*) { return true; }

bool EmulatedOsdSurface::lock(void*& address, unsigned& pitch) {
    if (!m_pixels) return false;
    address = m_pixels.get();
    // Rows have no padding: a width of 720 in ARGB4444 gives a pitch of 1440 bytes.
    pitch = m_width * m_model.pixelSize();
    return true;
}

void EmulatedOsdSurface::unlock(const URect*) {}

bool EmulatedOsdSurface::fill(const ColourData&, const URect*, bool) { return false; }

unsigned EmulatedOsdSurface::blit(AnyOsdSurface&, const UPoint&, unsigned flags, const URect*, const USize*, unsigned char,
                                  Rotation) {
    return flags;
}

bool EmulatedOsdSurface::blend(AnyOsdSurface&, const URect*, unsigned, unsigned, unsigned char, int) { return false; }

bool EmulatedOsdSurface::copy(const URect*, const URect*) { return false; }

}  // namespace zaze
