// The web browser facade over a core that records what it is asked: the key table, the exit key of
// an application opened by address, the direct-surf termination, the AIT states without a hub,
// and an address the core refuses, which marks no application.
#include "daved/AnyHbbBrowserCore.h"
#include "daved/AnyHbbTvUIIF.h"
#include "hbb/WebBrowser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Core : AnyHbbBrowserCore {
    std::vector<hbb::KeyCode> keys;
    bool running = false;
    bool accepts = true;
    void aitUpdated(const CountedPointerOfAitSubtable&, bool) override {}
    int terminations = 0;
    int finalised = 0;
    bool registerListener(AnyWebBrowserEventListener*) override { return true; }
    bool deregisterListener(AnyWebBrowserEventListener*) override { return true; }
    bool initialise(AnyWebBrowserProgressIndicator&, AnyWebBrowserLanguageProvider&, AnyWebBrowserInternetStatusProvider&) override {
        return true;
    }
    bool finalise() override { return ++finalised > 0; }
    bool handleKeyPress(hbb::KeyCode code) override {
        keys.push_back(code);
        return true;
    }
    bool createApp(const quolt::String&) override { return accepts; }
    bool setUserAgent(const quolt::String&) override { return true; }
    bool terminateCurrentApp() override {
        ++terminations;
        running = false;
        return true;
    }
    WebBrowserAppType getCurrentAppType() override { return WEB_BROWSER_APP_BROADBAND; }
    bool isAnyHbbAppRunning() override { return running; }
    bool suspendHbbSystem() override { return true; }
    bool resumeHbbSystem() override { return true; }
    bool setHbbSystemEnabled(bool) override { return true; }
    bool suspendAitUpdate() override { return false; }
    bool resumeAitUpdate() override { return false; }
    bool dnsSettingsUpdated(const quolt::String&, const quolt::String&) override { return false; }
    bool connectionStatusChanged(ConnectionStatus&) override { return true; }
    bool setUrl(const quolt::String&) override {
        if (accepts) running = true;
        return accepts;
    }
    bool getCookieList() override { return true; }
    bool createInternetBrowser() override { return false; }
    bool destroyInternetBrowser() override { return false; }
    bool isInternetBrowserRunning() override { return false; }
    bool historyBack(int) override { return true; }
    bool isTeletextAvailable() override { return false; }
    bool startTeletext() override { return false; }
    bool stopTeletext() override { return false; }
    bool setPortalMode(bool) override { return true; }
    bool clearPrivateData() override { return true; }
    bool isMimeTypeSupported(const char*) const override { return true; }
    bool ipSettingsUpdated(const quolt::String&, const quolt::String&, bool) override { return false; }
    bool hideCurrentApp() override { return true; }
    bool showCurrentApp() override { return true; }
    bool isTerminatePossible() override { return true; }
    bool isSuspended() override { return false; }
    bool isInPortalMode() override { return false; }
    void setDigitalIbMode(bool) override {}
    bool isInDVRMode() override { return false; }
    void setDVRMode(bool) override {}
    void setScreenUpdateNeeded(bool) override {}
    bool isScreenUpdateNeeded() override { return false; }
    bool isResumeAppPossible() override { return false; }
    void setResumePossibleCb(bool (*)(void*), void*) override {}
    bool executeCustomScript(const char*) override { return true; }
    void externalApplicationStarted() override {}
    void externalApplicationFinished() override {}
    void applicationCreated(const char*, WebBrowserAppType) override {}
    void applicationDestroyed(bool, WebBrowserAppType) override {}
    void applicationHostChanged(const char*) override {}
    void applicationContentError(int) override {}
    bool textEntryCallback(const char*, int) override { return false; }
};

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
