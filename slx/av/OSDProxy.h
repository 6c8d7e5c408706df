// OSDProxy: a client's request for an OSD plane and its way of drawing on it. While it holds the
// plane it draws through the plane's surface under the manager's device mutex; while it does not,
// it remembers the client's palette, a clear colour and the position, and sets the plane up with
// them the moment one is handed over. Blits made without a plane are lost: a client redraws when
// it is resumed.
#ifndef SLX_AV_OSDPROXY_H
#define SLX_AV_OSDPROXY_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourData.h"
#include "hal/zaze/ColourModel.h"
#include "slx/av/AnyProxy.h"
#include "slx/av/DisplayWindowPair.h"
#include "utilities/URect.h"

#include <cstdint>

class AnyResourceClient;
class OSDDevice;
class OSDResourceManager;

class OSDProxy : public AnyProxy {
public:
    // A new proxy, added to the manager.
    static OSDProxy* makeProxy(AnyResourceClient& client, OSDResourceManager& manager);
    ~OSDProxy() override;

    bool hasDevice() const override;
    void update() override {}
    // The part (sourceX, sourceY, width, height) of a bitmapWidth x bitmapHeight bitmap in the
    // manager's colour model to (x, y); lost without a plane.
    virtual void blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels,
                      int sourceX, int sourceY);
    // Fills the whole plane with the colour (the rectangle does not limit it); remembered without
    // a plane.
    virtual void clear(const zaze::ColourData& colour, const URect* rect);
    // The client's 256 colours (borrowed), for a CLUT8 manager only.
    virtual void setPalette(const zaze::Colour* palette);

    void clear(const zaze::ColourData& colour, int x, int y, int width, int height);
    unsigned width() const;
    unsigned height() const;
    zaze::ColourModel colourModel() const;

    // Called by the manager with its device mutex held.
    void setDevice(OSDDevice* device);
    bool setOSDPosition(const DisplayWindowPair& position);
    // Direct access to the plane's pixels: false without a plane or when the lock fails. A
    // successful osdLock holds the manager's device mutex until osdUnlock, which the same thread
    // calls with no other proxy call in between.
    bool osdLock(void** buffer, int* pitch);
    void osdUnlock(const URect& changed);
    bool setDeviceVisible();

protected:
    OSDProxy(AnyResourceClient& client, OSDResourceManager& manager);
    OSDResourceManager& manager() const { return m_manager; }

private:
    OSDProxy(const OSDProxy&) = delete;
    OSDProxy& operator=(const OSDProxy&) = delete;

    // The index of the first palette entry with alpha 0, 0 when none.
    uint32_t firstTransparentIndex() const;
    void givePaletteIfChanged();

    const zaze::Colour* m_palette;
    AnyResourceClient& m_client;
    OSDResourceManager& m_manager;
    OSDDevice* m_device;
    OSDDevice* m_lockedDevice;
    bool m_paletteChanged;
    uint32_t m_pendingClearColour;
    bool m_pendingClear;
    DisplayWindowPair m_position;
};

#endif
