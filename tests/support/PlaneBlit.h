// A display client's frame-buffer access (hal::AnyBlit) over an OSD plane of the porting layer,
// through the zaze surface wrapping the plane's surface: a lock locks the plane's pixels, an
// unlock passes the dirty rectangle on and shows it (ZAZ_OsdUpdate) unless showing is switched
// off (the benchmarks measure the drawing alone).
#ifndef TESTS_SUPPORT_PLANEBLIT_H
#define TESTS_SUPPORT_PLANEBLIT_H

#include "hal/AnyBlit.h"
#include "hal/zaze/Surface.h"
#include "porting/media/zaz_osd.h"

class PlaneBlit : public hal::AnyBlit {
public:
    PlaneBlit(zaze::Surface& surface, ZAZ_OsdPlaneHandle plane) : m_surface(surface), m_plane(plane) {}

    bool lockOsd(void** address, int* pitch) override;
    bool unlockOsd(const URect& dirty) override;

    void setShowing(bool showing) { m_showing = showing; }
    unsigned locks() const { return m_locks; }
    unsigned updates() const { return m_updates; }

private:
    zaze::Surface& m_surface;
    ZAZ_OsdPlaneHandle m_plane;
    bool m_showing = true;
    bool m_locked = false;
    unsigned m_locks = 0;
    unsigned m_updates = 0;
};

#endif
