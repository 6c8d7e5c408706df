// Broadcast HbbTV in the running receiver: the simulated broadcast carries the UK capture in a
// loop; once its service 4352 runs, the AIT hub takes the AIT of PID 0x1BBF, the add-on starts
// application 0x0065 from the carousel of component tag 0x65 and the receiver's carousel hooks
// give it "/index.html" whole; "hbbtv ait" lists what the AIT signals, and "hbbtv select" asks
// the HbbTV DVB layer for a channel change.
#include "tests/receiver/endtoend/UkCaptureOnAir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

namespace hbbtvonairtest {

class HbbTvOnAir : public UkCaptureOnAirTest {
protected:
    HbbTvOnAir() : UkCaptureOnAirTest("app/demoapp=3,daved/dsmcchelper=4,platform/browser/hbbtv=3") {}
};

TEST_F(HbbTvOnAir, TheCaptureServiceStartsItsCarouselApplicationWithItsPageFromTheHooks) {
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    std::string handle = scanForTheCaptureService(receiver);
    ASSERT_FALSE(handle.empty()) << receiver.seen();
    receiver.type("SERVICE " + handle + "\n");
    EXPECT_TRUE(receiver.waitFor("app/demoapp: web application created: dvb://233a.1044.1100.65/index.html (type 0)\n", 240, 0));
    EXPECT_TRUE(receiver.waitFor("daved/dsmcchelper: carousel of dvb://233a.1044.1100.65/index.html (mode 2, 101): mounted\n", 120, 0));
    EXPECT_TRUE(receiver.waitFor("platform/browser/hbbtv: dvb://233a.1044.1100.65/index.html: 119476 bytes\n", 120, 0));

    size_t from = receiver.mark();
    receiver.type("hbbtv ait\n");
    EXPECT_TRUE(receiver.waitFor("#*hbbtv ait: PID 0x1BBF version 1 complete, 2 applications\n", 30, from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("#*hbbtv ait: org 0x180 app 0x0065 AUTOSTART carousel component 0x65 location \"index.html\"\n", 30, from));
    EXPECT_TRUE(receiver.waitFor("#*hbbtv ait: org 0x180 app 0x0002 PRESENT HTTP https://www.live.bbctvapps.co.uk/tap/", 30, from));
    from = receiver.mark();
    receiver.type("hbbtv apps\n");
    EXPECT_TRUE(receiver.waitFor("#*hbbtv apps: org 0x180 app 0x0065 broadcast-related", 30, from)) << receiver.seen().substr(from);
    // A channel change as an application asks for it: accepted, its outcome to the listeners.
    from = receiver.mark();
    receiver.type("hbbtv select 0\n");
    EXPECT_TRUE(receiver.waitFor("#*hbbtv select: 1\n", 30, from)) << receiver.seen().substr(from);
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
}

}  // namespace hbbtvonairtest
