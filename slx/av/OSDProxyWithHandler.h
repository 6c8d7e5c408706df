// OSDProxyWithHandler: an OSD proxy whose drawing an outside handler may take over (the subtitle
// client's). While the handler is active and set, blits and clears go to it first; it decides
// whether the proxy also draws on the plane.
#ifndef SLX_AV_OSDPROXYWITHHANDLER_H
#define SLX_AV_OSDPROXYWITHHANDLER_H

#include "slx/av/OSDProxy.h"

#include <atomic>
#include <mutex>

class IVRAOSDHandler;

class OSDProxyWithHandler : public OSDProxy {
public:
    static OSDProxyWithHandler* makeProxyWithHandler(AnyResourceClient& client, OSDResourceManager& manager);

    using OSDProxy::clear;

    void blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels,
              int sourceX, int sourceY) override;
    void clear(const zaze::ColourData& colour, const URect* rect) override;
    void setPalette(const zaze::Colour* palette) override;

    // Set by the subtitle client's thread, read by the renderer's while it draws.
    void informHandler(bool active) { m_handlerActive.store(active); }
    // Refused while the handler is active or a handler is set.
    bool registerHandler(IVRAOSDHandler* handler);
    // Refused while the handler is active.
    bool deregisterHandler();

private:
    OSDProxyWithHandler(AnyResourceClient& client, OSDResourceManager& manager);
    // The palette for the handler when it changed since the handler saw it, else null.
    const zaze::Colour* paletteForHandler();

    std::atomic<bool> m_handlerActive;
    std::atomic<IVRAOSDHandler*> m_handler;
    // The palette the handler has not seen yet: set by the client, taken by the renderer.
    std::mutex m_paletteMutex;
    bool m_handlerPaletteChanged;
    const zaze::Colour* m_lastPalette;
};

#endif
