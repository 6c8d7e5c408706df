// WebBrowserFactory: builds the browser's components in their order and hands out the one web
// browser: the progress indicator and language provider on the UI interface, the browser core,
// the HbbTV DVB layer's service provider, the AIT hub when HbbTV is enabled in the software
// profile, and the WebBrowser facade over them, with the service provider and the UI interface
// as the core's listeners. The factory owns all of them (the web browser goes first); objects
// made before a failing step stay and are used again by the next call.
#ifndef HBB_WEBBROWSERFACTORY_H
#define HBB_WEBBROWSERFACTORY_H

#include "utilities/QuoltString.h"

#include <functional>
#include <memory>

class AnyAitHub;
class AnyHbbBrowserCore;
class AnyHbbTvUIIF;
class HbbDvbAitBroadcast;
class HbbDvbChannelInfoSource;
class HbbDvbServiceProvider;
class IVRAControlInterface;
class IVRAServiceList;
class WebBrowser;
class WebBrowserLanguageProvider;
class WebBrowserProgressIndicator;

class WebBrowserFactory {
public:
    // Makes the AIT hub (initialised) or null when it cannot.
    typedef std::function<std::shared_ptr<AnyAitHub>()> HubMaker;
    // Makes the browser core.
    typedef std::function<AnyHbbBrowserCore*()> CoreMaker;

    WebBrowserFactory(IVRAControlInterface& control, AnyHbbTvUIIF& ui, IVRAServiceList& services);
    ~WebBrowserFactory();

    // The web browser's fixed DNS pair (WebBrowser.h); before the first createWebBrowser.
    void setFixedDns(const quolt::String& primary, const quolt::String& secondary);
    // By default the hub is the AIT hub over the HBB_DVB functions (HbbDvbAitBroadcast).
    void setHubMaker(HubMaker maker) { m_hubMaker = std::move(maker); }
    void setCoreMaker(CoreMaker maker) { m_coreMaker = std::move(maker); }

    // The web browser, made on the first call; null when a step fails.
    WebBrowser* createWebBrowser();
    AnyHbbBrowserCore* browserCore() { return m_core.get(); }
    HbbDvbServiceProvider* serviceProvider() { return m_provider.get(); }
    AnyAitHub* aitHub() { return m_hub.get(); }
    WebBrowserProgressIndicator* progressIndicator() { return m_progress.get(); }
    WebBrowserLanguageProvider* languageProvider() { return m_language.get(); }
    WebBrowser* webBrowser() { return m_browser.get(); }

private:
    WebBrowserFactory(const WebBrowserFactory&) = delete;
    WebBrowserFactory& operator=(const WebBrowserFactory&) = delete;

    IVRAControlInterface& m_control;
    AnyHbbTvUIIF& m_ui;
    IVRAServiceList& m_services;
    quolt::String m_primaryDns;
    quolt::String m_secondaryDns;
    HubMaker m_hubMaker;
    CoreMaker m_coreMaker;
    std::unique_ptr<WebBrowserProgressIndicator> m_progress;
    std::unique_ptr<WebBrowserLanguageProvider> m_language;
    std::unique_ptr<HbbDvbServiceProvider> m_provider;
    std::unique_ptr<HbbDvbChannelInfoSource> m_channelInfo;
    std::unique_ptr<HbbDvbAitBroadcast> m_aitBroadcast;
    std::shared_ptr<AnyAitHub> m_hub;
    bool m_hubRegistered = false;
    std::unique_ptr<AnyHbbBrowserCore> m_core;
    std::unique_ptr<WebBrowser> m_browser;
};

#endif
