#include "slx/av/OSDProxy.h"

#include "hal/zaze/Surface.h"
#include "slx/av/OSDDevice.h"
#include "slx/av/OSDResourceManager.h"

#include <new>

OSDProxy* OSDProxy::makeProxy(AnyResourceClient& client, OSDResourceManager& manager) {
    return new (std::nothrow) OSDProxy(client, manager);
}

OSDProxy::OSDProxy(AnyResourceClient& client, OSDResourceManager& manager)
    : m_palette(nullptr),
      m_client(client),
      m_manager(manager),
      m_device(nullptr),
      m_lockedDevice(nullptr),
      m_paletteChanged(false),
      m_pendingClearColour(0),
      m_pendingClear(false) {
    m_manager.addProxy(*this, m_client);
}

OSDProxy::~OSDProxy() { m_manager.removeProxy(*this); }

bool OSDProxy::hasDevice() const {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    return m_device != nullptr;
}

unsigned OSDProxy::width() const { return m_manager.width(); }
unsigned OSDProxy::height() const { return m_manager.height(); }
zaze::ColourModel OSDProxy::colourModel() const { return m_manager.colourModel(); }

uint32_t OSDProxy::firstTransparentIndex() const {
    if (m_palette == nullptr) return 0;
    for (uint32_t i = 0; i < 256; ++i) {
        if (m_palette[i].alpha == 0) return i;
    }
    return 0;
}

void OSDProxy::givePaletteIfChanged() {
    if (!m_paletteChanged) return;
    if (m_palette != nullptr) m_device->surface()->setPalette(m_palette);
    m_paletteChanged = false;
}

void OSDProxy::setPalette(const zaze::Colour* palette) {
    if (m_manager.colourModel() != zaze::ColourModel::CLUT8) return;
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    m_palette = palette;
    if (m_device != nullptr) m_pendingClearColour = firstTransparentIndex();
    m_paletteChanged = true;
}

void OSDProxy::clear(const zaze::ColourData& colour, const URect*) {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    if (m_device == nullptr) {
        switch (m_manager.colourModel().model()) {
            case zaze::ColourModel::CLUT8: m_pendingClearColour = colour.value() & 0xFFu; break;
            case zaze::ColourModel::ARGB4444: m_pendingClearColour = colour.value() & 0xFFFFu; break;
            default: m_pendingClearColour = colour.value(); break;
        }
        m_pendingClear = true;
        return;
    }
    givePaletteIfChanged();
    m_device->surface()->fill(colour, nullptr, false);
    m_device->update(nullptr);
}

void OSDProxy::clear(const zaze::ColourData& colour, int x, int y, int width, int height) {
    URect rect(UPoint(x, y), USize(width, height));
    clear(colour, &rect);
}

void OSDProxy::blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels,
                    int sourceX, int sourceY) {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    if (m_device == nullptr || pixels == nullptr) return;
    givePaletteIfChanged();
    URect source(UPoint(sourceX, sourceY), USize(width, height));
    m_device->surface()->blit(pixels, USize(bitmapWidth, bitmapHeight), UPoint(x, y), &source);
    URect changed(UPoint(x, y), USize(width, height));
    m_device->update(&changed);
}

void OSDProxy::setDevice(OSDDevice* device) {
    if (device == m_device) return;
    m_device = device;
    if (device == nullptr || device->surface() == nullptr) return;
    zaze::Surface& surface = *device->surface();
    if (surface.colourModel() != m_manager.colourModel()) return;
    uint32_t fill = 0;
    if (m_pendingClear) {
        fill = m_pendingClearColour;
    } else if (surface.colourModel() == zaze::ColourModel::CLUT8) {
        fill = firstTransparentIndex();
        m_pendingClearColour = fill;
    }
    if (m_palette != nullptr) surface.setPalette(m_palette);
    surface.fill(zaze::ColourData(fill), nullptr, false);
    device->setOSDPosition(m_position);
    device->update(nullptr);
    m_paletteChanged = false;
    m_pendingClear = false;
}

bool OSDProxy::setOSDPosition(const DisplayWindowPair& position) {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    m_position = position;
    return m_device == nullptr || m_device->setOSDPosition(position);
}

// The device mutex is held from osdLock to osdUnlock: the surface lock holds the plane's mutex
// for the whole window, and every other path takes the device mutex before the plane's (a fill,
// a blit, an update while devices are handed over), so taking the device mutex again at the
// unlock, with the plane's held, could deadlock against them.
bool OSDProxy::osdLock(void** buffer, int* pitch) {
    if (buffer == nullptr || pitch == nullptr) return false;
    m_manager.getDeviceMutex().lock();
    void* address = nullptr;
    unsigned rowBytes = 0;
    if (m_device == nullptr || m_device->surface() == nullptr || !m_device->surface()->lock(address, rowBytes)) {
        m_manager.getDeviceMutex().unlock();
        return false;
    }
    *buffer = address;
    *pitch = static_cast<int>(rowBytes);
    m_lockedDevice = m_device;
    return true;
}

void OSDProxy::osdUnlock(const URect& changed) {
    if (m_lockedDevice == nullptr) return;
    OSDDevice* device = m_lockedDevice;
    m_lockedDevice = nullptr;
    device->surface()->unlock(&changed);
    device->update(&changed);
    m_manager.getDeviceMutex().unlock();
}

bool OSDProxy::setDeviceVisible() {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    return m_device != nullptr && m_device->show();
}
