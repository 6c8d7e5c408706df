#include "slx/av/OSDResourceManager.h"

#include "hal/zaze/BlitFlags.h"
#include "hal/zaze/Factory.h"
#include "hal/zaze/Surface.h"
#include "slx/av/AnyTopOsdClientListener.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/ZazOsdPlane.h"

#include <new>

OSDResourceManager::OSDResourceManager(ResourceArbitrator& arbitrator, zaze::Factory& factory)
    : BaseResourceManager(arbitrator),
      m_factory(factory),
      m_width(0),
      m_height(0),
      m_model(zaze::ColourModel::CLUT8),
      m_purpose(0),
      m_listener(nullptr) {}

OSDResourceManager::~OSDResourceManager() {}

bool OSDResourceManager::initialise(unsigned firstPlane, const ZAZ_OsdPlaneCapability& capability) {
    unsigned count = ZazOsdPlane::planeCount(capability);
    if (!BaseResourceManager::initialise(count)) return false;
    m_width = ZazOsdPlane::width(capability);
    m_height = ZazOsdPlane::height(capability);
    m_purpose = ZazOsdPlane::purpose(capability);
    m_model = ZazOsdPlane::colourModel(capability);
    for (unsigned k = 0; k < count; ++k) {
        std::unique_ptr<OSDDevice> device(new (std::nothrow) OSDDevice);
        if (device == nullptr || !device->initialise(firstPlane + k, capability, m_factory)) {
            m_devices.clear();
            return false;
        }
        m_devices.push_back(std::move(device));
    }
    return true;
}

bool OSDResourceManager::getScreenResolution(unsigned* width, unsigned* height, zaze::ColourModel* model) const {
    if (width == nullptr || height == nullptr || model == nullptr || m_width == 0 || m_height == 0) return false;
    *width = m_width;
    *height = m_height;
    *model = m_model;
    return true;
}

bool OSDResourceManager::addProxy(OSDProxy& proxy, AnyResourceClient& client) {
    return BaseResourceManager::addProxy(proxy, client);
}

void OSDResourceManager::removeProxy(OSDProxy& proxy) { BaseResourceManager::removeProxy(proxy); }

void OSDResourceManager::setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) {
    if (proxy != nullptr) static_cast<OSDProxy*>(proxy)->setDevice(device(deviceIndex));
}

void OSDResourceManager::clearProxyDevice(AnyProxy* proxy) {
    if (proxy != nullptr) static_cast<OSDProxy*>(proxy)->setDevice(nullptr);
}

void OSDResourceManager::resetDevice(unsigned deviceIndex) {
    if (OSDDevice* d = device(deviceIndex)) d->reset();
}

bool OSDResourceManager::sendDeviceToFront(unsigned deviceIndex) {
    OSDDevice* d = device(deviceIndex);
    return d != nullptr && d->sendToFront();
}

void OSDResourceManager::devicesChanged() {
    if (m_listener != nullptr) m_listener->registerTopOSDClient(getHighestPriorityClient());
}

// Our test card: a grey frame (index 6) round a white field (4) with three bars of light grey (2),
// mid grey (1) and dark grey (0), a transparent gap (3) at the right and a pink mark (5) at the
// top left, so that scaling, palette and transparency faults all show.
const unsigned char* OSDResourceManager::testImage() {
    static unsigned char image[TEST_IMAGE_WIDTH * TEST_IMAGE_HEIGHT];
    static bool made = [] {
        for (int y = 0; y < TEST_IMAGE_HEIGHT; ++y) {
            for (int x = 0; x < TEST_IMAGE_WIDTH; ++x) {
                unsigned char index = 4;
                if (x < 2 || y < 2 || x >= TEST_IMAGE_WIDTH - 2 || y >= TEST_IMAGE_HEIGHT - 2) {
                    index = 6;
                } else if (x >= 110) {
                    index = 3;
                } else if (x < 10 && y < 10) {
                    index = 5;
                } else if (y >= 8 && y < 17 && x >= 14) {
                    index = static_cast<unsigned char>(x < 46 ? 2 : x < 78 ? 1 : 0);
                }
                image[y * TEST_IMAGE_WIDTH + x] = index;
            }
        }
        return true;
    }();
    (void)made;
    return image;
}

void OSDResourceManager::testRender() {
    OSDDevice* target = device(0);
    if (target == nullptr || target->surface() == nullptr) return;
    zaze::Colour palette[256];
    for (zaze::Colour& c : palette) c = zaze::Colour(255, 255, 255, 255);
    const zaze::Colour first[7] = {zaze::Colour(0, 85, 85, 85),    zaze::Colour(0, 170, 170, 170), zaze::Colour(0, 212, 212, 212),
                                   zaze::Colour(0, 0, 0, 0),       zaze::Colour(0, 255, 255, 255), zaze::Colour(0, 255, 223, 255),
                                   zaze::Colour(0, 127, 127, 127)};
    for (unsigned i = 0; i < 7; ++i) palette[i] = first[i];
    std::unique_ptr<zaze::Surface> image(
        m_factory.createSurface(TEST_IMAGE_WIDTH, TEST_IMAGE_HEIGHT, zaze::ColourModel::CLUT8, testImage()));
    if (image == nullptr) return;
    image->setPalette(palette);
    zaze::Surface& surface = *target->surface();
    surface.setPalette(palette);
    unsigned flags = surface.colourModel() == zaze::ColourModel::CLUT8 ? zaze::BLIT_COPY : zaze::BLIT_CONVERT_CLUT8;
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 5; ++column) {
            surface.blit(*image, UPoint(column * 146, row * 45), flags, nullptr, nullptr, 255, zaze::ROTATION_NONE);
        }
    }
    target->update(nullptr);
}
