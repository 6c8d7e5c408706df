#include "slx/av/OSDProxyWithHandler.h"

#include "slx/av/IVRAOSDHandler.h"

#include <new>

OSDProxyWithHandler* OSDProxyWithHandler::makeProxyWithHandler(AnyResourceClient& client, OSDResourceManager& manager) {
    return new (std::nothrow) OSDProxyWithHandler(client, manager);
}

OSDProxyWithHandler::OSDProxyWithHandler(AnyResourceClient& client, OSDResourceManager& manager)
    : OSDProxy(client, manager), m_handlerActive(false), m_handler(nullptr), m_handlerPaletteChanged(false), m_lastPalette(nullptr) {}

bool OSDProxyWithHandler::registerHandler(IVRAOSDHandler* handler) {
    if (m_handlerActive.load() || m_handler.load() != nullptr) return false;
    m_handler.store(handler);
    return true;
}

bool OSDProxyWithHandler::deregisterHandler() {
    if (m_handlerActive.load()) return false;
    m_handler.store(nullptr);
    return true;
}

const zaze::Colour* OSDProxyWithHandler::paletteForHandler() {
    std::lock_guard<std::mutex> hold(m_paletteMutex);
    if (!m_handlerPaletteChanged) return nullptr;
    m_handlerPaletteChanged = false;
    return m_lastPalette;
}

void OSDProxyWithHandler::setPalette(const zaze::Colour* palette) {
    {
        std::lock_guard<std::mutex> hold(m_paletteMutex);
        m_lastPalette = palette;
        m_handlerPaletteChanged = true;
    }
    OSDProxy::setPalette(palette);
}

void OSDProxyWithHandler::blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight,
                               const unsigned char* pixels, int sourceX, int sourceY) {
    IVRAOSDHandler* handler = m_handler.load();
    if (m_handlerActive.load() && handler != nullptr &&
        !handler->blit(paletteForHandler(), x, y, width, height, bitmapWidth, bitmapHeight, pixels, sourceX, sourceY)) {
        return;
    }
    OSDProxy::blit(x, y, width, height, bitmapWidth, bitmapHeight, pixels, sourceX, sourceY);
}

void OSDProxyWithHandler::clear(const zaze::ColourData& colour, const URect* rect) {
    IVRAOSDHandler* handler = m_handler.load();
    if (m_handlerActive.load() && handler != nullptr) {
        if (!handler->clear(colour, paletteForHandler())) return;
        rect = nullptr;
    }
    OSDProxy::clear(colour, rect);
}
