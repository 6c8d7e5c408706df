// OSDDevice: one OSD plane of an OSD resource manager, opened on the porting layer, with the 2D
// library's drawing surface over the plane's buffer and the plane's current position.
#ifndef SLX_AV_OSDDEVICE_H
#define SLX_AV_OSDDEVICE_H

#include "hal/zaze/Colour.h"
#include "slx/av/AnyDevice.h"
#include "slx/av/DisplayWindowPair.h"
#include "utilities/URect.h"

#include <memory>

struct ZAZ_OsdPlaneCapability;
struct ZAZ_OsdPlaneRecord;

namespace zaze {
class Factory;
class Surface;
}  // namespace zaze

class OSDDevice : public AnyDevice {
public:
    OSDDevice();
    ~OSDDevice() override;

    // Opens the plane, makes it visible and makes the drawing surface over its surface.
    bool initialise(unsigned plane, const ZAZ_OsdPlaneCapability& capability, zaze::Factory& factory);
    bool show();
    zaze::Surface* surface() const { return m_surface.get(); }
    // Shows the changed rectangle (the whole plane for none).
    bool update(const URect* rect);
    bool sendToFront();
    // Stored and passed on only when it differs from the current position.
    bool setOSDPosition(const DisplayWindowPair& position);
    const DisplayWindowPair& position() const { return m_position; }
    // Clears the plane: an all-transparent palette first on a CLUT8 plane, then value 0 everywhere.
    void reset() override;

    // 256 colours, all fully transparent black.
    static const zaze::Colour* getTransparentPalette();

private:
    OSDDevice(const OSDDevice&) = delete;
    OSDDevice& operator=(const OSDDevice&) = delete;

    bool m_initialised;
    ZAZ_OsdPlaneRecord* m_plane;
    std::unique_ptr<zaze::Surface> m_surface;
    DisplayWindowPair m_position;
};

#endif
