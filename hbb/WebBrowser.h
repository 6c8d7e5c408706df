// The web browser facade over the browser core: receiver key ids translated into the browser's
// key codes, the exit key that ends an application opened by address, the HbbTV system's suspend,
// resume and enable states with the AIT hub, and the internet status (DNS servers, restart of
// HbbTV). It is the internet-status provider the core asks.
#ifndef HBB_WEBBROWSER_H
#define HBB_WEBBROWSER_H

#include "daved/AnyHbbBrowserCore.h"
#include "hbb/AnyWebBrowser.h"

#include <atomic>
#include <utility>
#include <vector>

class AnyIplayerPlaybackBanner;
class AnyAitHub;

class WebBrowser : public AnyWebBrowser {
public:
    // The DNS pair used while the internet is reachable and no server is known: the software
    // profile's (empty by default: then none is set).
    WebBrowser(AnyHbbBrowserCore& core, AnyIplayerPlaybackBanner& banner, AnyAitHub* hub,
               const quolt::String& fixedPrimaryDns = quolt::String(), const quolt::String& fixedSecondaryDns = quolt::String());
    ~WebBrowser() override;

    bool initialise(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language) override;
    bool startApplication(const quolt::String& url) override { return m_core.createApp(url); }
    bool setUserAgent(const quolt::String& ua) override { return m_core.setUserAgent(ua); }
    bool terminateCurrentApplication() override;
    bool isAnyAppRunning() override { return m_core.isAnyHbbAppRunning(); }
    bool setHttpProxyParams(IPProxyParams&) override { return false; }
    bool historyBack(int steps) override { return m_core.historyBack(steps); }
    bool isTeletextAvailable() override { return m_core.isTeletextAvailable(); }
    bool startTeletext() override { return m_core.startTeletext(); }
    bool stopTeletext() override { return m_core.stopTeletext(); }
    bool bindKey(hbb::KeyCode code, unsigned int keyId) override;
    bool handleKeypress(unsigned int keyId) override;
    bool suspendHbbSystem() override;
    bool resumeHbbSystem() override;
    bool setHbbSystemEnabled(bool on) override;
    bool updateInternetStatus(const InternetParams& params, quolt::String primaryDns, quolt::String secondaryDns) override;
    bool setPortalMode(bool on) override;
    bool setUrl(const quolt::String& url) override;
    bool getCookieList() override { return m_core.getCookieList(); }
    bool suspendAitUpdate() override;
    bool resumeAitUpdate() override;
    bool createInternetBrowser() override { return m_core.createInternetBrowser(); }
    bool destroyInternetBrowser() override { return m_core.destroyInternetBrowser(); }
    bool isInternetBrowserRunning() override { return m_core.isInternetBrowserRunning(); }
    bool initializePluginInterface(AnyZunoDeviceControlIF*, AnyZunoDisplayControlIF*, AnyZunoIndicatorControlIF*,
                                   AnyZunoFileSystemControlIF*, AnyZunoCompanionControlIF*) override {
        return false;
    }
    bool clearPrivateData() override { return m_core.clearPrivateData(); }
    bool queryAndClearDirectSurfTermination() override;
    bool isMimeTypeSupported(const char* type) const override { return m_core.isMimeTypeSupported(type); }
    bool getInternetStatus(InternetParams& params) const override;

    bool isDirectSurf() const { return m_directSurf.load(); }
    const quolt::String& primaryDns() const { return m_primaryDns; }

private:
    AnyHbbBrowserCore& m_core;
    std::vector<std::pair<hbb::KeyCode, unsigned int>> m_keys;
    bool m_portalMode;
    quolt::String m_primaryDns;
    quolt::String m_secondaryDns;
    AnyIplayerPlaybackBanner& m_banner;
    AnyAitHub* m_hub;
    bool m_lastInternetReachable;
    bool m_hubRegistrationPending;
    InternetParams m_status;
    // Set on the UI thread and by the console.
    std::atomic<bool> m_directSurf;
    std::atomic<bool> m_directSurfTerminated;
    quolt::String m_fixedPrimaryDns;
    quolt::String m_fixedSecondaryDns;
};

#endif
