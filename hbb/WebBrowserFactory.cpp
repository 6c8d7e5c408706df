/*
 * Assembles the browser on the first createWebBrowser call and takes it apart in the destructor.
 * Core, provider and hub come first, then the facade over them, then the listeners, and the hub's
 * registration comes last, once the browser has started. The destructor cuts these links before it
 * deletes the objects at their ends.
 */
#include "hbb/WebBrowserFactory.h"

#include "ait_hub/AitHub.h"
#include "daved/AnyHbbBrowserCore.h"
#include "daved/AnyHbbTvUIIF.h"
#include "daved/DavedMessageProcessor.h"
#include "hbb/HbbDvbAitBroadcast.h"
#include "hbb/HbbDvbChannelInfoSource.h"
#include "hbb/HbbDvbServiceProvider.h"
#include "hbb/WebBrowser.h"
#include "hbb/WebBrowserLanguageProvider.h"
#include "hbb/WebBrowserProgressIndicator.h"
#include "profile/ProfileAccessors.h"

WebBrowserFactory::WebBrowserFactory(IVRAControlInterface& control, AnyHbbTvUIIF& ui, IVRAServiceList& services)
    : m_control(control), m_ui(ui), m_services(services), m_coreMaker(&createHbbBrowserCore) {
    m_hubMaker = [this]() -> std::shared_ptr<AnyAitHub> {
        // Kept by the factory rather than the hub, so the broadcast is still there when the hub is
        // reset.
        if (!m_aitBroadcast) m_aitBroadcast.reset(new HbbDvbAitBroadcast);
        std::shared_ptr<AnyAitHub> hub(createAitHubInstance(*m_aitBroadcast));
        if (hub && !hub->initialise()) hub.reset();
        return hub;
    };
}

WebBrowserFactory::~WebBrowserFactory() {
    // Needs both ends alive, so it comes before the browser finalises the core.
    if (m_hub && m_core && m_hubRegistered) m_hub->deregisterFromUpdates(*m_core);
    m_browser.reset();  // finalises the core
    if (m_core) {
        if (m_provider) m_core->deregisterListener(m_provider.get());
        m_core->deregisterListener(&m_ui);
    }
    if (DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance()) {
        // Takes back the pointer to m_channelInfo before that object is deleted below.
        processor->setChannelInfoSource(nullptr);
    }
    m_core.reset();
    m_hub.reset();
    m_progress.reset();
    m_language.reset();
    m_channelInfo.reset();
    m_provider.reset();
}

void WebBrowserFactory::setFixedDns(const quolt::String& primary, const quolt::String& secondary) {
    m_primaryDns = primary;
    m_secondaryDns = secondary;
}

WebBrowser* WebBrowserFactory::createWebBrowser() {
    // Later calls get the same browser, so a DNS pair set after the first success has no effect on
    // it.
    if (m_browser) return m_browser.get();
    if (!m_progress) m_progress.reset(new WebBrowserProgressIndicator(m_ui));
    if (!m_language) m_language.reset(new WebBrowserLanguageProvider(m_ui));
    // A call after a failed one replaces the earlier core here, while the helpers, provider and
    // hub that succeeded are kept.
    m_core.reset(m_coreMaker ? m_coreMaker() : nullptr);
    if (!m_core) return nullptr;
    if (!m_provider) {
        m_provider.reset(new HbbDvbServiceProvider);
        if (!m_provider->initialise(m_control, m_services, m_ui)) {
            // A provider that failed may refuse a second initialise, so the next call must start
            // with a new one.
            m_provider.reset();
            return nullptr;
        }
    }
    // With HbbTV disabled the hub stays null, which the facade accepts; with it enabled, a missing
    // hub is a failure.
    if (Profile_IsHbbTvEnabled() && !m_hub) {
        m_hub = m_hubMaker ? m_hubMaker() : nullptr;
        if (!m_hub) return nullptr;
    }
    // The AIT sections go to the add-on with the ids of the HBB_DVB layer's current channel.
    if (!m_channelInfo) m_channelInfo.reset(new HbbDvbChannelInfoSource);
    if (DavedMessageProcessor* processor = DavedMessageProcessor::getInstance()) {
        processor->setChannelInfoSource(m_channelInfo.get());
    }
    m_browser.reset(new WebBrowser(*m_core, m_ui, m_hub.get(), m_primaryDns, m_secondaryDns));
    // Both listeners are in place before initialise, so they can hear what the core reports while
    // it starts.
    m_core->registerListener(m_provider.get());
    m_core->registerListener(&m_ui);
    if (!m_browser->initialise(*m_progress, *m_language)) {
        // A later call starts again rather than hand out the browser that did not start.
        m_core->deregisterListener(m_provider.get());
        m_core->deregisterListener(&m_ui);
        m_browser.reset();
        return nullptr;
    }
    // The core hears the current service's AIT from now on.
    if (m_hub) m_hubRegistered = m_hub->registerForUpdates(*m_core);
    return m_browser.get();
}
