// Broadcast HbbTV among other services: the UK capture loops as a fifth multiplex beside the demo
// broadcast's four, on the demo's clock. Once its service 4352 runs, the application its AIT
// starts from the carousel is there and stays while the internet monitor keeps saying "not
// connected" (once a minute). Its own script sets its key set only once it has been on the internet, so the test
// sets it as the script does, through the page's application manager object; a key of that set
// pressed at the remote reaches the page (red as 403), and "program_up", in no key set, goes on to
// the menu application, which selects the next service of the list, whose lack of an AIT ends
// the application. An application's channel change ("hbbtv select 2") then goes to the next
// service as a key would; twenty changes to and from the capture's service start and end the
// application each time and leave no section buffer out of the AIT hub's pool.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/receiver/endtoend/UkCaptureOnAir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace hbbtvkeysonairtest {

class HbbTvKeysOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        shell("cp '" + std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + root + "/broadcast/'");
        shell("printf '# channel 25: the UK capture\\nT   506000  bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 "
              "fft=8k strength=70 quality=80 clock=2026-12-14T06:00:00Z file=uk-dvbt-bbcnews-mheg-hbbtv.ts\\n' >> '" +
              root + "/broadcast/headend.txt'");
    }
    // The running application's key set as "hbbtv apps" shows it, once one is set (0 when none
    // is within the seconds).
    unsigned keySetWithin(int seconds) {
        static const std::regex keyset(R"(#\*hbbtv apps: org 0x180 app 0x0065 broadcast-related keyset 0x([0-9A-F]+) )");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            size_t from = receiver->mark();
            receiver->type("hbbtv apps\n");
            if (receiver->waitFor("#*hbbtv apps: ", 30, from)) {
                std::smatch m;
                std::string tail = receiver->seen().substr(from);
                if (std::regex_search(tail, m, keyset) && std::stoul(m[1], nullptr, 16) != 0) return unsigned(std::stoul(m[1], nullptr, 16));
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return 0;
    }

    receiverroot::TraceLevels levels{"app/demoapp=3,app/demoappscreens=3,ait_hub/aithub=4,platform/browser/engine=3,platform/browser/hbbtv=3,platform/browser/console=3"};
};

TEST_F(HbbTvKeysOnAir, KeysOfTheApplicationsSetReachItsPageAndProgramUpEndsItWithTheService) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const std::string handle = ukcapture::listedHandle(*receiver);
    ASSERT_FALSE(handle.empty()) << receiver->seen();
    size_t from = receiver->mark();
    receiver->type("SERVICE " + handle + "\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: web application created: dvb://233a.1044.1100.65/index.html (type 0)\n", 240, from));
    ASSERT_TRUE(waitUntil("rt_gsn", [](const std::string& name) { return name == "BBC NEWS"; }, 60));

    // Red and the arrows, as the page's script sets them; the page logs the keys it gets.
    ASSERT_TRUE(receiver->waitFor("platform/browser/engine: window 1: loaded dvb://233a.1044.1100.65/index.html (status 0)\n", 120, from));
    from = receiver->mark();
    receiver->type("browser script var keys = document.getElementById('appMgr').getOwnerApplication(document).privateData.keyset; "
                   "keys.setValue(keys.RED | keys.NAVIGATION); "
                   "document.addEventListener('keydown', function (e) { console.log('keydown ' + e.keyCode); });\n");
    ASSERT_TRUE(receiver->waitFor("#*browser script: running\n", 30, from));
    EXPECT_EQ(0x11u, keySetWithin(60));
    const size_t running = receiver->mark();
    from = receiver->mark();
    press(pcremote::kRed);
    EXPECT_TRUE(receiver->waitFor("platform/browser/console: window ", 60, from) &&
                receiver->waitFor(": keydown 403\n", 60, from))
        << receiver->seen().substr(from);

    // The internet monitor says "not connected" again every minute: a state that does not change
    // leaves the application running.
    ASSERT_TRUE(receiver->waitFor("app/demoappnetwork: internet status: not connected", 90, running));
    from = receiver->mark();
    receiver->type("hbbtv apps\n");
    EXPECT_TRUE(receiver->waitFor("#*hbbtv apps: org 0x180 app 0x0065 broadcast-related keyset 0x011 ", 30, from))
        << receiver->seen().substr(from);

    // What the application draws offline is its own: the screen is kept, not judged.
    mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
    from = receiver->mark();
    receiver->type("screen_png /hbbtv-uk-capture.png\n");
    ASSERT_TRUE(receiver->waitFor(" saved as ", 60, from));
    shell("cp '" + root + "/hbbtv-uk-capture.png' '" + QUOLT_UI_ON_AIR_SCREENS + "/HbbTvKeysOnAir-uk-capture.png'");

    // "program_up" is in no key set: the menu application takes it and changes the service.
    from = receiver->mark();
    press(pcremote::kProgramUp);
    EXPECT_FALSE(changedFrom("BBC NEWS").empty());
    EXPECT_TRUE(receiver->waitFor("app/demoapp: web application terminated\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(": keydown 427\n", from));
    from = receiver->mark();
    receiver->type("hbbtv apps\n");
    EXPECT_TRUE(receiver->waitFor("#*hbbtv apps: none\n", 30, from)) << receiver->seen().substr(from);

    // A channel change as an application asks for it, to the next service: asked for, then begun
    // and completed for the channel-change listeners (256, then 255), the banner shown as for a key.
    const std::string before = first("rt_gsn");
    from = receiver->mark();
    receiver->type("hbbtv select 2\n");
    EXPECT_TRUE(receiver->waitFor("#*hbbtv select: 1\n", 30, from)) << receiver->seen().substr(from);
    EXPECT_FALSE(changedFrom(before).empty());
    static const std::regex begunThenDone(R"(ait_hub/aithub: channel (\d+) \(service \d+\) on tuner 0: status 256\n(.*\n)*?.*ait_hub/aithub: channel \1 \(service \d+\) on tuner 0: status 255\n)");
    EXPECT_TRUE(receiver->waitFor(": status 255\n", 60, from));
    const std::string tail = receiver->seen().substr(from);
    EXPECT_TRUE(std::regex_search(tail, begunThenDone)) << tail;
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from));

    // Twenty changes between BBC NEWS and the service the selection left: the application starts
    // on each arrival and ends on each departure, and no section buffer is lost from the hub's pool.
    for (int change = 0; change < 20 && !HasFailure(); ++change) {
        const bool toCapture = change % 2 == 0;
        from = receiver->mark();
        receiver->type(toCapture ? "SERVICE " + handle + "\n" : "SERVICE 2\n");
        EXPECT_TRUE(receiver->waitFor(toCapture ? "app/demoapp: web application created: dvb://233a.1044.1100.65/index.html (type 0)\n"
                                                : "app/demoapp: web application terminated\n",
                                      120, from))
            << "change " << change << ": " << receiver->seen().substr(from);
    }
    EXPECT_TRUE(waitUntil("rt_gsn", [](const std::string& name) { return name == "Quolt Two"; }, 60));
    bool drained = false;
    for (int round = 0; round < 30 && !drained; ++round) {
        from = receiver->mark();
        receiver->type("hbbtv sections\n");
        drained = receiver->waitFor("#*hbbtv sections: 0 buffers in use\n", 2, from);
    }
    EXPECT_TRUE(drained) << receiver->seen().substr(from);
    // The receiver ends cleanly (a sanitizer build would report here).
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace hbbtvkeysonairtest
