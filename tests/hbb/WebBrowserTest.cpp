// The web browser facade over a core that records what it is asked: the key table, the exit key of
// an application opened by address, the direct-surf termination, the AIT states without a hub,
// and an address the core refuses, which marks no application.
#include "daved/AnyHbbTvUIIF.h"
#include "hbb/WebBrowser.h"
#include "tests/hbb/RecordingBrowserCore.h"

#include <gtest/gtest.h>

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

TEST_F(Facade, theCoreIsFinalisedWithTheFacade) {
    { WebBrowser browser(core, banner, nullptr); }
    EXPECT_EQ(1, core.finalised);
}

}  // namespace
