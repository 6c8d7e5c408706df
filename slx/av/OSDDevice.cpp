#include "slx/av/OSDDevice.h"

#include "hal/zaze/Factory.h"
#include "hal/zaze/Surface.h"
#include "slx/av/ZazOsdPlane.h"

OSDDevice::OSDDevice() : m_initialised(false), m_plane(nullptr) {}

OSDDevice::~OSDDevice() {
    m_surface.reset();
    ZazOsdPlane::close(m_plane);
}

const zaze::Colour* OSDDevice::getTransparentPalette() {
    static const zaze::Colour transparent[256];
    return transparent;
}

bool OSDDevice::initialise(unsigned plane, const ZAZ_OsdPlaneCapability& capability, zaze::Factory& factory) {
    m_plane = ZazOsdPlane::open(plane, capability);
    if (m_plane == nullptr) return false;
    if (!ZazOsdPlane::setVisible(m_plane)) return false;
    m_surface.reset(factory.createSurface(ZazOsdPlane::surface(m_plane), ZazOsdPlane::width(capability),
                                          ZazOsdPlane::height(capability), ZazOsdPlane::colourModel(capability)));
    m_initialised = m_surface != nullptr;
    return m_initialised;
}

bool OSDDevice::show() { return m_initialised && ZazOsdPlane::setVisible(m_plane); }

bool OSDDevice::update(const URect* rect) { return ZazOsdPlane::update(m_plane, rect); }

bool OSDDevice::sendToFront() { return ZazOsdPlane::toFront(m_plane); }

bool OSDDevice::setOSDPosition(const DisplayWindowPair& position) {
    if (position == m_position) return true;
    m_position = position;
    const ZAZ_DisplayWindow& a = position.firstWindow();
    const ZAZ_DisplayWindow& b = position.secondWindow();
    const int source[4] = {a.x, a.y, a.width, a.height};
    const int destination[4] = {b.x, b.y, b.width, b.height};
    return ZazOsdPlane::position(m_plane, source, destination);
}

void OSDDevice::reset() {
    if (m_surface == nullptr) return;
    if (m_surface->colourModel() == zaze::ColourModel::CLUT8) m_surface->setPalette(getTransparentPalette());
    m_surface->fill(zaze::ColourData(0), nullptr, false);
    update(nullptr);
}
