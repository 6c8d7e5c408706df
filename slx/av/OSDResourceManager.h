// OSDResourceManager: the planes of one group of the porting layer's OSD (one or two planes of one
// size, colour model and purpose) as a resource. A plane taken back and not handed on is cleared;
// with two planes the one the most important client holds is brought to the front. After every
// hand-over it tells its top-OSD listener which client now holds its top plane.
#ifndef SLX_AV_OSDRESOURCEMANAGER_H
#define SLX_AV_OSDRESOURCEMANAGER_H

#include "hal/zaze/ColourModel.h"
#include "slx/av/AnyTestRenderer.h"
#include "slx/av/BaseResourceManager.h"
#include "slx/av/OSDDevice.h"

#include <memory>
#include <vector>

class AnyTopOsdClientListener;
class OSDProxy;

namespace zaze {
class Factory;
}

class OSDResourceManager : public BaseResourceManager, public AnyTestRenderer {
public:
    OSDResourceManager(ResourceArbitrator& arbitrator, zaze::Factory& factory);
    ~OSDResourceManager() override;

    // Opens plane firstPlane + k for device k of the group; false (and no device kept) when any
    // fails.
    bool initialise(unsigned firstPlane, const ZAZ_OsdPlaneCapability& capability);
    // False when the width or height is 0 or a pointer is null.
    bool getScreenResolution(unsigned* width, unsigned* height, zaze::ColourModel* model) const;
    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    zaze::ColourModel colourModel() const { return m_model; }
    unsigned purpose() const { return m_purpose; }
    void setTopOsdClientListener(AnyTopOsdClientListener* listener) { m_listener = listener; }
    OSDDevice* device(unsigned index) const { return index < m_devices.size() ? m_devices[index].get() : nullptr; }

    bool addProxy(OSDProxy& proxy, AnyResourceClient& client);
    void removeProxy(OSDProxy& proxy);

    // Draws the test pattern on device 0: a 126 x 25 8-bit image in a 5 x 13 grid.
    void testRender() override;
    enum { TEST_IMAGE_WIDTH = 126, TEST_IMAGE_HEIGHT = 25 };
    // The test image's palette indexes (0 to 6), row by row.
    static const unsigned char* testImage();

protected:
    void setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) override;
    void clearProxyDevice(AnyProxy* proxy) override;
    void resetDevice(unsigned deviceIndex) override;
    bool sendDeviceToFront(unsigned deviceIndex) override;
    void devicesChanged() override;

private:
    zaze::Factory& m_factory;
    std::vector<std::unique_ptr<OSDDevice>> m_devices;
    unsigned m_width;
    unsigned m_height;
    zaze::ColourModel m_model;
    unsigned m_purpose;
    AnyTopOsdClientListener* m_listener;
};

#endif
