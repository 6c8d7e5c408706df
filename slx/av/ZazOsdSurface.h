// ZazOsdSurface: a surface of the 2D library over one porting-layer OSD surface: an off-screen
// surface it creates and owns, or a plane's surface it only wraps. Every call is passed to the
// porting layer's ZAZ_Osd functions; what the platform leaves undone the 2D library does itself.
#ifndef SLX_AV_ZAZOSDSURFACE_H
#define SLX_AV_ZAZOSDSURFACE_H

#include "hal/zaze/AnyOsdSurface.h"
#include "porting/media/zaz_osd.h"

class ZazOsdSurface : public zaze::AnyOsdSurface {
public:
    ZazOsdSurface();
    ~ZazOsdSurface() override;

    // Creates an owned off-screen surface; true when already holding one; false for a width or
    // height below 1 or when the porting layer makes none.
    bool initialise(const USize& size, const zaze::ColourModel& model);
    // Wraps an existing surface (not owned); true when already holding one; false for no handle.
    bool initialise(ZAZ_OsdSurfaceHandle* handle, const USize& size, const zaze::ColourModel& model);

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
    ZazOsdSurface(const ZazOsdSurface&) = delete;
    ZazOsdSurface& operator=(const ZazOsdSurface&) = delete;

    USize m_size;
    zaze::ColourModel m_model;
    ZAZ_OsdSurfaceDescription m_description;
    ZAZ_OsdSurfaceHandle* m_handle;
    bool m_owned;
};

#endif
