// The 2D library's OSD over the porting layer's OSD, for the graphics layer's tests and
// benchmarks: surfaces it creates (off-screen, owned; the porting layer makes none in CLUT8) or
// wraps (a plane's surface, not owned), each call passed to the ZAZ_Osd functions as the
// set-top's own adapter passes it. The platform does fills, plain and alpha-blended copies
// (optionally scaled) on its 2D engine and refuses colour conversion.
#ifndef TESTS_SUPPORT_PORTINGLAYEROSD_H
#define TESTS_SUPPORT_PORTINGLAYEROSD_H

#include "hal/zaze/AnyOsd.h"
#include "porting/media/zaz_osd.h"

class PortingLayerOsdSurface : public zaze::AnyOsdSurface {
public:
    PortingLayerOsdSurface(ZAZ_OsdSurfaceHandle* handle, const USize& size, const zaze::ColourModel& model, bool owned)
        : m_handle(handle), m_size(size), m_model(model), m_owned(owned) {}
    ~PortingLayerOsdSurface() override;

    bool setPalette(const zaze::Colour* colours) override;
    bool lock(void*& address, unsigned& pitch) override;
    void unlock(const URect* changed) override;
    bool fill(const zaze::ColourData& colour, const URect* area, bool blend) override;
    unsigned blit(zaze::AnyOsdSurface& source, const UPoint& destination, unsigned flags, const URect* sourceArea,
                  const USize* destinationSize, unsigned char alpha, zaze::Rotation rotation) override;
    unsigned width() const override { return unsigned(m_size.width); }
    unsigned height() const override { return unsigned(m_size.height); }
    zaze::ColourModel colourModel() const override { return m_model; }
    bool blend(zaze::AnyOsdSurface& source, const URect* area, unsigned first, unsigned second, unsigned char alpha,
               int kind) override;
    bool copy(const URect* from, const URect* to) override;

    ZAZ_OsdSurfaceHandle* handle() const { return m_handle; }

private:
    ZAZ_OsdSurfaceHandle* m_handle;
    USize m_size;
    zaze::ColourModel m_model;
    bool m_owned;
};

class PortingLayerOsd : public zaze::AnyOsd {
public:
    zaze::AnyOsdSurface* createOsdSurface(void* planeHandle, const USize& size, const zaze::ColourModel& model) override;
    zaze::AnyOsdSurface* createOsdSurface(const USize& size, const zaze::ColourModel& model) override;
};

#endif
