// One OSD plane of the simulated chip held by a subtitle-level client's proxy: the OSD started,
// a manager of one plane of the format and size, and the proxy given the plane. For benchmarks
// and tests that draw through a proxy.
#ifndef TESTS_SLX_AV_SUPPORT_HELDPLANE_H
#define TESTS_SLX_AV_SUPPORT_HELDPLANE_H

#include "hal/zaze/Factory.h"
#include "slx/av/AnyResourceClient.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/ZazOsd.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"

#include <memory>

namespace osdplanes {

struct HeldPlane {
    HeldPlane(unsigned format, unsigned width, unsigned height) {
        start();
        ready = factory.initialise() && manager.initialise(0, capability(1, format, width, height, SUBTITLES));
        proxy.reset(OSDProxy::makeProxy(client, manager));
        arbitrator.processRequests(client);
    }
    ~HeldPlane() {
        proxy.reset();
        arbitrator.processRequests(client);
        stop();
    }
    class Subtitles : public AnyResourceClient {
    public:
        unsigned priority() const override { return 2; }
        void suspend() override {}
        void resume() override {}
        const char* name() const override { return "Subtitle"; }
    } client;
    ZazOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    OSDResourceManager manager{arbitrator, factory};
    std::unique_ptr<OSDProxy> proxy;
    bool ready = false;
};

}  // namespace osdplanes

#endif
