// The web browser facade over a core that records what it is asked: the key table, the exit key of
// an application opened by address, the direct-surf termination, the AIT states without a hub,
// and an address the core refuses, which marks no application.
#include "daved/AnyHbbTvUIIF.h"
#include "ait_hub/AnyAitHub.h"
#include "hbb/WebBrowser.h"
#include "tests/hbb/RecordingBrowserCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hbbtest::Core;

struct Banner : AnyIplayerPlaybackBanner {
    void updatePlaybackMediaBanner(hbb::PlayBackMenuMessage&) override {}
};

class Facade : public ::testing::Test {
protected:
    Core core;
    Banner banner;
};

TEST_F(Facade, exitEndsOnlyAnApplicationOpenedByAddressAndItsEndIsReportedOnce) {
    WebBrowser browser(core, banner, nullptr);
    ASSERT_TRUE(browser.bindKey(5, 528));  // exit bound to a key code, as a customer may
    core.running = true;
    EXPECT_TRUE(browser.handleKeypress(528));  // no application by address: the table
    EXPECT_EQ((std::vector<hbb::KeyCode>{5}), core.keys);
    EXPECT_EQ(0, core.terminations);
    core.running = false;
    ASSERT_TRUE(browser.setUrl("http://127.0.0.1/app.html"));
    EXPECT_TRUE(browser.handleKeypress(528));
    EXPECT_EQ(1, core.terminations);
    EXPECT_EQ(1u, core.keys.size());
    EXPECT_TRUE(browser.queryAndClearDirectSurfTermination());
    EXPECT_FALSE(browser.queryAndClearDirectSurfTermination());
}

TEST_F(Facade, terminatingWithNothingRunningKeepsTheAddressApplicationMarked) {
    WebBrowser browser(core, banner, nullptr);
    ASSERT_TRUE(browser.setUrl("http://127.0.0.1/app.html"));
    core.running = false;
    EXPECT_TRUE(browser.terminateCurrentApplication());
    EXPECT_EQ(0, core.terminations);
    EXPECT_TRUE(browser.isDirectSurf());
    EXPECT_FALSE(browser.queryAndClearDirectSurfTermination());
}

TEST_F(Facade, anAddressTheCoreRefusesMarksNoApplication) {
    WebBrowser browser(core, banner, nullptr);
    core.accepts = false;
    EXPECT_FALSE(browser.setUrl("http://127.0.0.1/app.html"));
    EXPECT_FALSE(browser.isDirectSurf());
    EXPECT_FALSE(browser.handleKeypress(528));  // exit then is just an unbound key
    EXPECT_FALSE(browser.queryAndClearDirectSurfTermination());
}

TEST_F(Facade, bindingACodeAgainReplacesItsKeyAndASharedKeyFindsTheEarlierCode) {
    WebBrowser browser(core, banner, nullptr);
    EXPECT_FALSE(browser.bindKey(hbb::KEY_NONE, 529));
    ASSERT_TRUE(browser.bindKey(16, 529));
    ASSERT_TRUE(browser.bindKey(17, 530));
    ASSERT_TRUE(browser.bindKey(16, 531));  // red now on yellow's key
    ASSERT_TRUE(browser.bindKey(18, 531));
    EXPECT_FALSE(browser.handleKeypress(529));
    EXPECT_TRUE(browser.handleKeypress(531));
    EXPECT_TRUE(browser.handleKeypress(530));
    EXPECT_EQ((std::vector<hbb::KeyCode>{16, 17}), core.keys);
}

TEST_F(Facade, withoutAnAitHubHbbTvCannotBeEnabledAndAitUpdatesNeedNothing) {
    WebBrowser browser(core, banner, nullptr);
    EXPECT_FALSE(browser.setHbbSystemEnabled(true));
    EXPECT_TRUE(browser.suspendAitUpdate());
    EXPECT_TRUE(browser.resumeAitUpdate());
}

TEST_F(Facade, theInternetStatusIsKeptAndHandedToTheCore) {
    WebBrowser browser(core, banner, nullptr, "192.0.2.53", "192.0.2.54");
    InternetParams status;
    status.flags[InternetParams::CONNECTED] = 1;
    status.value1 = 1;
    EXPECT_TRUE(browser.updateInternetStatus(status, "", ""));
    EXPECT_STREQ("192.0.2.53", browser.primaryDns().charArray());  // the profile's pair while none is known
    EXPECT_TRUE(browser.updateInternetStatus(status, "10.0.0.53", ""));
    EXPECT_STREQ("10.0.0.53", browser.primaryDns().charArray());
    InternetParams asked;
    EXPECT_TRUE(browser.getInternetStatus(asked));
    EXPECT_EQ(1, asked.flags[InternetParams::CONNECTED]);
    EXPECT_EQ(1u, asked.value1);
}

// An AIT hub that counts the core's requests for the current AIT.
struct Hub : AnyAitHub {
    int requests = 0;
    bool initialise() override { return true; }
    bool registerForUpdates(AnyAitClient&) override { return true; }
    bool deregisterFromUpdates(AnyAitClient&) override { return true; }
    bool requestAitUpdate(AnyAitClient&) override {
        ++requests;
        return true;
    }
};

// When the internet comes or goes, a broadcast application is suspended and resumed (not under
// the portal or a broadband application), and the hub asked for the current AIT again, so that
// the application starts again; a repeated state changes nothing.
TEST_F(Facade, aChangeOfTheInternetStartsTheBroadcastApplicationAgain) {
    struct Case {
        const char* what;
        WebBrowserAppType type;
        bool portal;
        std::vector<int> connected;  // the states told, in order
        std::vector<std::string> hbbSystem;
        int requests;
    } cases[] = {
        {"a broadcast application, the internet comes", WEB_BROWSER_APP_BROADCAST, false, {1}, {"suspend", "resume"}, 1},
        {"comes, stays and goes", WEB_BROWSER_APP_BROADCAST, false, {1, 1, 0}, {"suspend", "resume", "suspend", "resume"}, 2},
        {"not connected at first: no change", WEB_BROWSER_APP_BROADCAST, false, {0}, {}, 0},
        {"a broadband application", WEB_BROWSER_APP_BROADBAND, false, {1}, {}, 1},
        {"the portal shows", WEB_BROWSER_APP_BROADCAST, true, {1}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hbbtest::Core broadcast;
        broadcast.appType = c.type;
        Hub hub;
        WebBrowser browser(broadcast, banner, &hub);
        browser.setPortalMode(c.portal);
        for (int connected : c.connected) {
            InternetParams status;
            status.flags[InternetParams::CONNECTED] = uint8_t(connected);
            EXPECT_TRUE(browser.updateInternetStatus(status, "", ""));
        }
        EXPECT_EQ(c.hbbSystem, broadcast.hbbSystem);
        EXPECT_EQ(c.requests, hub.requests);
    }
}

TEST_F(Facade, theCoreIsFinalisedWithTheFacade) {
    { WebBrowser browser(core, banner, nullptr); }
    EXPECT_EQ(1, core.finalised);
}

}  // namespace
