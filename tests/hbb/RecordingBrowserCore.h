// A browser core for the web browser's tests: it records the keys and the terminations, takes
// addresses while `accepts`, and answers the rest with fixed values.
#ifndef TESTS_HBB_RECORDINGBROWSERCORE_H
#define TESTS_HBB_RECORDINGBROWSERCORE_H

#include "daved/AnyHbbBrowserCore.h"

#include <string>
#include <vector>

namespace hbbtest {

// Takes the place of a real browser core so that tests can steer it and see what the web browser
// asks of it. Tests set the public fields to choose answers and read them afterwards. Only a few
// calls change state: accepting an address starts the app, terminating stops it, and key presses,
// finalising and the suspend and resume requests are recorded. The other calls have no effect, and
// those that return a value give a fixed answer or the current value of a field.
struct Core : AnyHbbBrowserCore {
    std::vector<hbb::KeyCode> keys;
    // Set by an accepted setUrl() and cleared by terminateCurrentApp(); a test may also set it
    // directly to start with an app already running.
    bool running = false;
    bool accepts = true;
    void aitUpdated(const CountedPointerOfAitSubtable&, bool) override {}
    int terminations = 0;
    int finalised = 0;
    // Listeners are accepted but not kept, so this core never sends an event. A test that needs
    // one has to call the listener itself.
    bool registerListener(AnyWebBrowserEventListener*) override { return true; }
    bool deregisterListener(AnyWebBrowserEventListener*) override { return true; }
    bool initialise(AnyWebBrowserProgressIndicator&, AnyWebBrowserLanguageProvider&, AnyWebBrowserInternetStatusProvider&) override {
        return true;
    }
    // Counts the call and returns true in one step, as the count is already above 0 after the
    // increment.
    bool finalise() override { return ++finalised > 0; }
    bool handleKeyPress(hbb::KeyCode code) override {
        keys.push_back(code);
        return true;
    }
    // Follows `accepts` like setUrl(), but leaves `running` alone: creating an app here does not
    // make isAnyHbbAppRunning() true.
    bool createApp(const quolt::String&) override { return accepts; }
    bool setUserAgent(const quolt::String&) override { return true; }
    bool terminateCurrentApp() override {
        // Counts every request, even when no app is running, so a test can notice a termination
        // that was asked for twice.
        ++terminations;
        running = false;
        return true;
    }
    WebBrowserAppType appType = WEB_BROWSER_APP_BROADBAND;
    std::vector<std::string> hbbSystem;  // "suspend", "resume" in the order asked
    WebBrowserAppType getCurrentAppType() override { return appType; }
    bool isAnyHbbAppRunning() override { return running; }
    // Only the request is noted. isSuspended() goes on answering false, so tests have to look at
    // the recorded order instead.
    bool suspendHbbSystem() override {
        hbbSystem.push_back("suspend");
        return true;
    }
    bool resumeHbbSystem() override {
        hbbSystem.push_back("resume");
        return true;
    }
    bool setHbbSystemEnabled(bool) override { return true; }
    bool suspendAitUpdate() override { return false; }
    bool resumeAitUpdate() override { return false; }
    bool dnsSettingsUpdated(const quolt::String&, const quolt::String&) override { return false; }
    bool connectionStatusChanged(ConnectionStatus&) override { return true; }
    bool setUrl(const quolt::String&) override {
        // A refused address leaves `running` as it was, so an app that was already running still
        // counts as running.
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
    // The mode is accepted but not stored; isInPortalMode() answers false whatever was set.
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
    // The callback is dropped and never called, so nothing that waits for it will happen with this
    // core.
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

}  // namespace hbbtest

#endif
