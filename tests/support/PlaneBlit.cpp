/*
 * Holds one lock at a time: lockOsd refuses a second until unlockOsd, which hands the pixels back
 * before it asks the plane to show the dirty rectangle.
 */
#include "tests/support/PlaneBlit.h"

bool PlaneBlit::lockOsd(void** address, int* pitch) {
    if (address == nullptr || pitch == nullptr || m_locked) return false;
    void* pixels = nullptr;
    unsigned rowPitch = 0;
    if (!m_surface.lock(pixels, rowPitch)) return false;
    *address = pixels;
    *pitch = int(rowPitch);
    m_locked = true;
    ++m_locks;
    return true;
}

bool PlaneBlit::unlockOsd(const URect& dirty) {
    if (!m_locked) return false;
    m_surface.unlock(&dirty);
    m_locked = false;
    // An empty rectangle still counts as success, but no update is counted.
    if (!m_showing || dirty.IsEmpty()) return true;
    ZAZ_OsdRect rect = {dirty.left, dirty.top, uint32_t(dirty.Width()), uint32_t(dirty.Height())};
    ++m_updates;
    return ZAZ_OsdUpdate(m_plane, &rect) == 1;
}
