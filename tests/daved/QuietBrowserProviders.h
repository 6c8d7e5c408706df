// The browser core's providers and listener for programs that only start it: the language "en",
// the internet connected, no progress shown, and the listener notes the end of the start alone.
#ifndef TESTS_DAVED_QUIETBROWSERPROVIDERS_H
#define TESTS_DAVED_QUIETBROWSERPROVIDERS_H

#include "daved/AnyWebBrowserEventListener.h"
#include "daved/AnyWebBrowserInternetStatusProvider.h"
#include "daved/AnyWebBrowserLanguageProvider.h"
#include "daved/AnyWebBrowserProgressIndicator.h"

#include <atomic>

namespace quietbrowser {

struct Listener : AnyWebBrowserEventListener {
    std::atomic<bool> initDone{false};
    void notifyAppCreated(const quolt::String&, WebBrowserAppType) override {}
    void notifyAppTerminated(bool, WebBrowserAppType) override {}
    void notifyAppHostChanged(const quolt::String&) override {}
    void notifyAppContentError(int) override {}
    void notifyAppDocDone(const quolt::String&) override {}
    void notifyBrowserInitDone() override { initDone.store(true); }
    void notifyPortalMode(bool) override {}
};
struct Indicator : AnyWebBrowserProgressIndicator {
    void showProgress(int) override {}
    void hideProgress() override {}
};
struct Language : AnyWebBrowserLanguageProvider {
    quolt::String getSystemLanguage() override { return "en"; }
};
struct Status : AnyWebBrowserInternetStatusProvider {
    bool getInternetStatus(InternetParams&) const override { return true; }
};

}  // namespace quietbrowser

#endif
