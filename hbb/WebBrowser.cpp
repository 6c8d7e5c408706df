#include "hbb/WebBrowser.h"

#include "ait_hub/AnyAitHub.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("hbb/webbrowser", false);

bool sameStatus(const InternetParams& a, const InternetParams& b) {
    for (int i = 0; i < 4; ++i)
        if (a.flags[i] != b.flags[i]) return false;
    return a.value1 == b.value1;
}
}  // namespace

WebBrowser::WebBrowser(AnyHbbBrowserCore& core, AnyIplayerPlaybackBanner& banner, AnyAitHub* hub,
                       const quolt::String& fixedPrimaryDns, const quolt::String& fixedSecondaryDns)
    : m_core(core), m_portalMode(false), m_banner(banner), m_hub(hub), m_lastInternetReachable(false),
      m_hubRegistrationPending(true), m_directSurf(false), m_directSurfTerminated(false),
      m_fixedPrimaryDns(fixedPrimaryDns), m_fixedSecondaryDns(fixedSecondaryDns) {
    if (!m_hub) trace_output(&s_tracer, 3, 1, 0, trace_string("AIT hub: none (HbbTV is off)\n"));
}

WebBrowser::~WebBrowser() { m_core.finalise(); }

bool WebBrowser::initialise(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language) {
    return m_core.initialise(indicator, language, *this);
}

bool WebBrowser::terminateCurrentApplication() {
    if (!m_core.isAnyHbbAppRunning()) return true;
    if (!m_core.terminateCurrentApp()) return false;
    if (m_directSurf.exchange(false)) m_directSurfTerminated = true;
    return true;
}

bool WebBrowser::setUrl(const quolt::String& url) {
    if (!m_core.setUrl(url)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s not opened: the browser is not running\n", url.charArray()));
        return false;
    }
    m_directSurf = true;
    return true;
}

bool WebBrowser::queryAndClearDirectSurfTermination() {
    return m_directSurfTerminated.exchange(false);
}

bool WebBrowser::setPortalMode(bool on) {
    m_portalMode = on;
    return m_core.setPortalMode(on);
}

bool WebBrowser::bindKey(hbb::KeyCode code, unsigned int keyId) {
    if (code == hbb::KEY_NONE) return false;
    for (auto& entry : m_keys)
        if (entry.first == code) {
            entry.second = keyId;
            return true;
        }
    m_keys.emplace_back(code, keyId);
    return true;
}

bool WebBrowser::handleKeypress(unsigned int keyId) {
    if (keyId == EXIT_KEY && m_directSurf.load()) return terminateCurrentApplication();
    for (const auto& entry : m_keys)
        if (entry.second == keyId) return m_core.handleKeyPress(entry.first);
    return false;
}

// The hub's registration follows the suspension once the hub exists.
bool WebBrowser::suspendHbbSystem() { return m_core.suspendHbbSystem(); }
bool WebBrowser::resumeHbbSystem() { return m_core.resumeHbbSystem(); }

bool WebBrowser::setHbbSystemEnabled(bool on) {
    if (!m_hub) return false;
    return m_core.setHbbSystemEnabled(on);
}

bool WebBrowser::suspendAitUpdate() { return m_hub ? m_core.suspendAitUpdate() : true; }
bool WebBrowser::resumeAitUpdate() { return m_hub ? m_core.resumeAitUpdate() : true; }

bool WebBrowser::getInternetStatus(InternetParams& params) const {
    if (!sameStatus(params, m_status)) {
        for (int i = 0; i < 4; ++i) params.flags[i] = m_status.flags[i];
        params.value1 = m_status.value1;
    }
    return true;
}

bool WebBrowser::updateInternetStatus(const InternetParams& params, quolt::String primaryDns, quolt::String secondaryDns) {
    if (!sameStatus(params, m_status)) m_status = params;
    if (params.connected()) {
        bool changed = false;
        if (primaryDns.compare(m_primaryDns) != 0 || secondaryDns.compare(m_secondaryDns) != 0) {
            m_primaryDns = primaryDns;
            m_secondaryDns = secondaryDns;
            changed = true;
        }
        if (m_primaryDns.isEmpty() && m_secondaryDns.isEmpty()) {
            // The fixed pair is a setting of the software profile; without one no server is set.
            if (!m_fixedPrimaryDns.isEmpty() || !m_fixedSecondaryDns.isEmpty()) {
                m_primaryDns = m_fixedPrimaryDns;
                m_secondaryDns = m_fixedSecondaryDns;
                m_core.dnsSettingsUpdated(m_primaryDns, m_secondaryDns);
            }
        } else if (changed) {
            m_core.dnsSettingsUpdated(m_primaryDns, m_secondaryDns);
        }
    }
    if (!m_hub) return true;
    bool reachable = params.connected();
    if (reachable != m_lastInternetReachable) {
        m_lastInternetReachable = reachable;
        // The broadcast applications start again with the change; not while the portal shows,
        // which holds them suspended until it closes (resuming would let a broadcast application
        // start over it and take the portal's application for a broadcast one).
        if (!m_portalMode && m_core.getCurrentAppType() != WEB_BROWSER_APP_BROADBAND) {
            m_core.suspendHbbSystem();
            m_core.resumeHbbSystem();
        }
        // The hub tells the core the current service's AIT again: the application the
        // suspension ended starts again (the hub tells nothing by itself until the AIT changes).
        m_hub->requestAitUpdate(m_core);
    }
    return true;
}
