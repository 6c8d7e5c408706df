#include "slx/av/OSDProxyWithHandler.h"

#include "slx/av/IVRAOSDHandler.h"

#include <new>

OSDProxyWithHandler* OSDProxyWithHandler::makeProxyWithHandler(AnyResourceClient& client, OSDResourceManager& manager) {
    return new (std::nothrow) OSDProxyWithHandler(client, manager);
}

OSDProxyWithHandler::OSDProxyWithHandler(AnyResourceClient& client, OSDResourceManager& manager)
    : OSDProxy(client, manager), m_handlerActive(false), m_handlerPaletteChanged(false), m_handler(nullptr), m_lastPalette(nullptr) {}

bool OSDProxyWithHandler::registerHandler(IVRAOSDHandler* handler) {
    if (m_handlerActive || m_handler != nullptr) return false;
    m_handler = handler;
    return true;
}

bool OSDProxyWithHandler::deregisterHandler() {
    if (m_handlerActive) return false;
    m_handler = nullptr;
    return true;
}

const zaze::Colour* OSDProxyWithHandler::paletteForHandler() {
    if (!m_handlerPaletteChanged) return nullptr;
    m_handlerPaletteChanged = false;
    return m_lastPalette;
}

void OSDProxyWithHandler::setPalette(const zaze::Colour* palette) {
    m_lastPalette = palette;
    m_handlerPaletteChanged = true;
    OSDProxy::setPalette(palette);
}

void OSDProxyWithHandler::blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight,
                               const unsigned char* pixels, int sourceX, int sourceY) {
    if (m_handlerActive && m_handler != nullptr &&
        !m_handler->blit(paletteForHandler(), x, y, width, height, bitmapWidth, bitmapHeight, pixels, sourceX, sourceY)) {
        return;
    }
    OSDProxy::blit(x, y, width, height, bitmapWidth, bitmapHeight, pixels, sourceX, sourceY);
}

void OSDProxyWithHandler::clear(const zaze::ColourData& colour, const URect* rect) {
    if (m_handlerActive && m_handler != nullptr) {
        if (!m_handler->clear(colour, paletteForHandler())) return;
        rect = nullptr;
    }
    OSDProxy::clear(colour, rect);
}
