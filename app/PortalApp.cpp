#include "app/PortalApp.h"

#include "app/AutoMessagePromptWithShowHide.h"
#include "app/DemoApp.h"
#include "app/DemoStandbyManager.h"
#include "app/FrontPanelDisplay.h"
#include "app/PortalWarningDialog.h"
#include "app/UKBrowserHelper.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "daved/AnyCustomerDataProvider.h"
#include "daved/AnyHbbTvUIIF.h"
#include "hbb/AnyWebBrowser.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAInternetMonitorInterface.h"
#include "ivra/IVRARect.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIHbbtvAppCreatedMessage.h"
#include "ui_framework_src/UIHbbtvAppHostChangedMessage.h"
#include "ui_framework_src/UIHbbtvAppTerminatedMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

QuoltTracer s_tracer("app/portalapp", true);

// The keys the portal keeps from everyone: lang, user_2, epg, mheg_epg, text, program_up,
// program_down, user_1, user_0, wide, playlist, menu, mode, media_browser.
const unsigned kRestrictedKeys[] = {575, 648, 560, 588, 527, 547, 548, 647, 646, 559, 581, 557, 619, 591};

const char* const kSection = "Config/Connectivity/Portal";

}  // namespace

std::string PortalApp::profileText(const char* key) {
    char buffer[256] = {0};
    if (readProfileText(PROFILE_SOFTWARE, kSection, key, buffer, sizeof buffer - 1)) return buffer;
    return std::string();
}

PortalApp::PortalApp(DemoApp& app, UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyWebBrowser& browser,
                     AnyHbbTvUIIF& hbbTvUI, const char* deviceText)
    : m_app(app),
      m_framework(framework),
      m_context(context),
      m_preferences(preferences),
      m_browser(browser),
      m_hbbTvUI(hbbTvUI),
      m_deviceText(deviceText != nullptr ? deviceText : "") {
    if (IVRAControlInterface* control = app.controlInterface()) m_monitor = control->getInternetMonitorInterface();
}

PortalApp::~PortalApp() {
    killStandbyTimer();
    if (m_prompt) m_prompt->hide();
    m_prompt.reset();
    if (m_busy) m_busy->destroy();
    m_busy.reset();
    m_restricted.clear();
}

bool PortalApp::init() {
    m_busy.reset(new PortalWarningDialog(m_framework, m_context));
    m_restricted.assign(std::begin(kRestrictedKeys), std::end(kRestrictedKeys));
    // The connection test: a 2-kilobyte file on the maker's test host (none without one).
    std::string testHost = profileText("TestHost");
    if (m_monitor != nullptr && !testHost.empty())
        m_monitor->setInternetConnectionTestParams(quolt::String((testHost + "/speedtest/2kb.txt").c_str()),
                                                   quolt::String("HbbTV/1.1.1 (; Pradik; KT41; 1.0; 1.0;) NetFront/4.1"));
    trace_output(&s_tracer, 3, 1, 0, trace_string("portal ready%s\n", testHost.empty() ? " (no test host)" : ""));
    return true;
}

bool PortalApp::isInPortalMode() const { return m_app.getModuleState() == PORTAL_OPEN; }

bool PortalApp::enableTextEntry(bool on) {
    m_textEntry = on;
    if (on) m_restricted.push_back(KEY_PORTAL);
    else removeKeyFromRestrictedList(KEY_PORTAL);
    return true;
}

bool PortalApp::isRestrictedButton(unsigned key) const {
    return std::find(m_restricted.begin(), m_restricted.end(), key) != m_restricted.end();
}

void PortalApp::removeKeyFromRestrictedList(unsigned key) {
    auto found = std::find(m_restricted.begin(), m_restricted.end(), key);
    if (found != m_restricted.end()) m_restricted.erase(found);
}

void PortalApp::warn(int stringId) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("portal warning %d\n", stringId));
    m_hbbTvUI.startNoInternetConnectionWarning(stringId);
}

bool PortalApp::isPvrRecording() const {
    AnyTunerManager* tuners = m_app.tunerManager();
    if (tuners == nullptr) return false;
    int selected = tuners->getTunerForMainDisplayNavigation();
    return tuners->isTunerRecording(selected) && (tuners->isInPlayback() || tuners->isATunerRecording());
}

bool PortalApp::isPvrPlayingback() const {
    AnyTunerManager* tuners = m_app.tunerManager();
    return tuners != nullptr && tuners->isInPlayback();
}

bool PortalApp::isInRestrictedMode() {
    if (AnyTunerManager* tuners = m_app.tunerManager()) tuners->requestReviewBufferRecordStop(COMPLETION_NOTHING);
    if (isPvrRecording()) {
        warn(RECORDING_STRING);
        return true;
    }
    if (isPvrPlayingback()) {
        warn(PLAYBACK_STRING);
        return true;
    }
    switch (m_app.getModuleState()) {
        case TV:
        case PORTAL_OPEN:
        case PORTAL_REQUESTED:
        case PORTAL_APPLICATION:
        case PORTAL_CLOSED: return false;
        default: return true;
    }
}

bool PortalApp::initPortal(bool skipCheck, bool showWarning) {
    if (isInPortalMode()) {
        m_app.setModuleState(PORTAL_OPEN);
        return true;
    }
    if (isInRestrictedMode()) {
        m_ignoreKeys = false;
        return false;
    }
    m_savedState = m_app.getModuleState();
    if (!skipCheck) {
        if (m_monitor != nullptr) m_monitor->forceUpdate(false);
        if (!isConnected()) {
            if (showWarning) warn(NO_INTERNET_STRING);
            m_ignoreKeys = false;
            return true;
        }
    }
    if (m_browser.isAnyAppRunning()) {
        suspendHbbSystem();
        return true;
    }
    triggerOpenPortalMode();
    return true;
}

void PortalApp::suspendHbbSystem() {
    m_app.storeModuleState(PORTAL_REQUESTED);
    trace_output(&s_tracer, 3, 1, 0, trace_string("module state %d: the running application ends first\n", PORTAL_REQUESTED));
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (m_browser.suspendHbbSystem()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void PortalApp::triggerOpenPortalMode() {
    DemoStandbyManager* standby = m_app.standbyManager();
    if (m_app.modalTargetsDepth() > 0 && !(standby != nullptr && standby->isInStandby())) m_app.closeAllModalTargets();
    m_app.setModuleState(PORTAL_OPEN);
}

bool PortalApp::setModuleState(int state) {
    IVRAControlInterface* control = m_app.controlInterface();
    if (!isInPortalMode()) {
        if (state == PORTAL_OPEN) {
            m_app.storeModuleState(PORTAL_OPEN);
            trace_output(&s_tracer, 3, 1, 0, trace_string("module state %d\n", PORTAL_OPEN));
            if (control != nullptr) {
                control->mhegOff();
                control->subtitlesOff();
            }
            m_app.closeAllModalTargets();
            openPortal();
            return true;
        }
        m_app.storeModuleState(state);
        triggerClosePortalMode();
        return false;
    }
    if (state != PORTAL_OPEN) {
        m_app.storeModuleState(state);
        return false;
    }
    if (isConnected()) {
        openPortal();
        return true;
    }
    triggerClosePortalMode();
    return false;
}

bool PortalApp::openPortal() {
    IVRAControlInterface* control = m_app.controlInterface();
    m_browser.suspendHbbSystem();
    if (control != nullptr) {
        control->muteOff();
        control->showVideo();
    }
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(NET_STRING);
    AnyCustomerDataProvider& customer = getCustomerDataProvider();
    std::string address = customer.getPortalAddress().charArray();
    std::string userAgent = customer.getPortalUserAgent().charArray();
    if (address.empty()) {
        address = getPortalUrl().charArray();
        userAgent.clear();
    }
    if (address.empty()) address = profileText("DefaultAddress");
    if (!m_customUrl.isEmpty()) address = m_customUrl.charArray();
    m_lastLogin = std::chrono::steady_clock::now();
    m_loggedIn = true;
    if (userAgent != m_userAgent) {
        if (!m_userAgent.empty()) m_browser.clearPrivateData();
        if (m_browser.setUserAgent(quolt::String(userAgent.c_str()))) m_userAgent = userAgent;
    }
    if (address.empty() || !m_browser.startApplication(quolt::String(address.c_str()))) {
        trace_output(&s_tracer, 2, 1, 0,
                     trace_string("the portal did not start: %s\n", address.empty() ? "no portal address" : address.c_str()));
        m_app.storeModuleState(PORTAL_CLOSED);
        return false;
    }
    m_browser.setPortalMode(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("portal opening %s\n", address.c_str()));
    return true;
}

void PortalApp::closePortal() {
    m_app.closeAllModalTargets();
    m_app.showServiceOnFrontPanel(m_app.getCurrentService());
    m_browser.terminateCurrentApplication();
}

void PortalApp::triggerClosePortalMode() {
    m_ignoreKeys = true;
    m_closing = true;
    fullScreenVideo();
    closePortal();
}

// The portal closes before the box goes to standby: the power key comes again once the portal's
// application has ended (onHbbAppTerminatedMessage), or once STANDBY_WAIT_MS have passed without
// that report (a browser that never reports must not keep the box from standby).
void PortalApp::enterStandby() {
    stopMediaPlayerInUse();
    if (IVRAControlInterface* control = m_app.controlInterface()) control->hideVideo();
    m_standby = true;
    m_ignoreKeys = true;
    m_closing = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("standby: the portal closes first\n"));
    fullScreenVideo();
    // With no application left to end, no termination comes to give the power key back.
    if (!m_browser.isAnyAppRunning()) {
        closePortal();
        giveStandbyBack();
        return;
    }
    closePortal();
    killStandbyTimer();
    m_standbyTimer = m_framework.setTimer(m_app.targetHandle(), STANDBY_WAIT_MS, STANDBY_TIMER_ID);
}

bool PortalApp::onStandbyTimer(UITimerHandle* handle) {
    if (handle == nullptr || handle != m_standbyTimer) return false;
    // A fired timer is gone: it is forgotten, not killed.
    m_standbyTimer = nullptr;
    if (m_standby) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("standby: the portal's end was not reported within %u ms\n", unsigned(STANDBY_WAIT_MS)));
        giveStandbyBack();
    }
    return true;
}

void PortalApp::giveStandbyBack() {
    killStandbyTimer();
    m_app.storeModuleState(PORTAL_CLOSED);
    m_standby = false;
    m_framework.postMessage(new UIKeyPressMessage(ZAZ_keypressId(KEY_POWER)), false);
}

void PortalApp::killStandbyTimer() {
    if (m_standbyTimer != nullptr) m_framework.killTimer(m_standbyTimer);
    m_standbyTimer = nullptr;
}

void PortalApp::stopMediaPlayerInUse() {
    IVRAControlInterface* control = m_app.controlInterface();
    if (control != nullptr && control->isMediaPlayerInUse()) control->stopMediaPlayer();
}

void PortalApp::fullScreenVideo() {
    if (IVRAControlInterface* control = m_app.controlInterface()) control->setVideoPosition(IVRARect(0, 0, 720, 576), IVRARect(0, 0, 720, 576));
}

void PortalApp::setDirectBrowsingMode(bool on) {
    m_directBrowsing = on;
    if (IVRAControlInterface* control = m_app.controlInterface()) control->setTunerIdleProcessingEnabled(!on);
    trace_output(&s_tracer, 3, 1, 0, trace_string("direct browsing %s\n", on ? "on" : "off"));
}

bool PortalApp::onHbbAppTerminatedMessage(const UIHbbtvAppTerminatedMessage& message, bool directSurfEnded) {
    if (m_standby) {
        giveStandbyBack();
        return true;
    }
    // A page opened by its address has ended: live TV comes back once no application runs.
    if (!directSurfEnded && m_directBrowsing && !m_browser.isAnyAppRunning()) {
        fullScreenVideo();
        m_browserCase = false;
        setDirectBrowsingMode(false);
        m_browser.resumeHbbSystem();
        selectLastServiceForDisplay();
        if (IVRAControlInterface* control = m_app.controlInterface()) control->mhegRestart();
        return true;
    }
    if (m_pageErrors == 1 || m_pageErrors == 2) return true;
    m_ignoreKeys = false;
    const int state = m_app.getModuleState();
    if (state == PORTAL_REQUESTED) {
        m_app.setModuleState(PORTAL_OPEN);
    } else if (state == PORTAL_APPLICATION) {
        m_app.storeModuleState(PORTAL_OPEN);
        openPortal();
    } else if (m_closing || message.terminatedDueToAppCreationError()) {
        m_closing = false;
        if (!isInPortalMode() && state != PORTAL_CLOSED) {
            m_exitKey = NO_KEY;
            return false;
        }
        m_app.storeModuleState(PORTAL_CLOSED);
        trace_output(&s_tracer, 3, 1, 0, trace_string("module state %d: the portal closed\n", PORTAL_CLOSED));
        m_slowWarning = false;
        m_browser.setPortalMode(false);
        m_browser.resumeHbbSystem();
        DemoStandbyManager* standby = m_app.standbyManager();
        if (!(standby != nullptr && standby->isInStandby())) {
            selectLastServiceForDisplay();
            if (IVRAControlInterface* control = m_app.controlInterface()) control->mhegRestart();
        }
        if (m_busy) m_busy->destroy();
    }
    m_exitKey = NO_KEY;
    return true;
}

void PortalApp::selectLastServiceForDisplay() {
    stopMediaPlayerInUse();
    m_app.showServiceAfterPortal(m_exitKey);
}

bool PortalApp::onHbbAppCreatedMessage(const UIHbbtvAppCreatedMessage&) {
    m_ignoreKeys = false;
    if (!isInPortalMode()) return false;
    if (IVRAControlInterface* control = m_app.controlInterface()) {
        if (m_preferences.isMuted()) control->muteOn();
        else control->muteOff();
    }
    return true;
}

bool PortalApp::onHbbAppHostChangedMessage(const UIHbbtvAppHostChangedMessage& message) {
    const bool portal = isInPortalMode();
    if (!portal && !m_directBrowsing) return true;
    m_previousHost = m_currentHost;
    m_currentHost = message.getHost().charArray();
    // The catch-up catalogue plays its own media: a film the portal left playing stops. The
    // message gives the page's whole address; only its host names the catalogue (a page's path or
    // query holding the letters stops nothing).
    if (UKBrowserHelper::hostOf(m_currentHost.c_str()).find("catal") != std::string::npos) stopMediaPlayerInUse();
    if (portal && m_busy && m_busy->isShowing() && !getUKBrowserHelper()->isUrlPradikRelated(m_currentHost.c_str())) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("busy indicator hidden\n"));
        m_busy->hide();
    }
    return true;
}

void PortalApp::onHbbAppContentErrorMessage() {
    if (!isInPortalMode()) return;
    ++m_pageErrors;
    trace_output(&s_tracer, 3, 1, 0, trace_string("page error %d\n", m_pageErrors));
    if (m_pageErrors > 2) warn(PAGE_ERROR_STRING);
    else openPortal();
}

bool PortalApp::onShowProgressIndicator() {
    if (!isInPortalMode() || !m_busy || !getUKBrowserHelper()->isUrlPradikRelated(m_currentHost.c_str())) return false;
    static const unsigned kKeys[] = {KEY_SELECT, KEY_EXIT, KEY_RED, 530, 531, KEY_BLUE, KEY_PORTAL};
    if (std::find(std::begin(kKeys), std::end(kKeys), m_lastKey) == std::end(kKeys)) return false;
    m_busy->show();
    trace_output(&s_tracer, 3, 1, 0, trace_string("busy indicator shown\n"));
    return true;
}

bool PortalApp::onHideProgressIndicator() {
    if (!m_busy) return false;
    if (m_busy->isShowing()) trace_output(&s_tracer, 3, 1, 0, trace_string("busy indicator hidden\n"));
    m_busy->hide();
    return true;
}

void PortalApp::internetStatusUpdatedEvent(const InternetParams& params) {
    if (isInPortalMode()) {
        bool all = params.flags[0] && params.flags[1] && params.flags[2] && params.flags[3];
        if (!all) {
            warn(NO_INTERNET_STRING);
        } else if (params.value2 >= 1 && params.value2 <= 1023 && m_app.modalTargetsDepth() == 0 && !m_slowWarning) {
            m_slowWarning = true;
            warn(SLOW_STRING);
        }
    }
    m_status = params;
    m_speed = params.value2;
}

void PortalApp::mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType) {
    if (!isInPortalMode() || getUKBrowserHelper()->isUrlBBCRelated(m_currentHost.c_str())) return;
    switch (int(status)) {
        case 1:
        case 3:
        case 11: m_slowPlayback = 0; return;
        case 10: break;
        default: return;
    }
    if (m_slowPlayback == 2) {
        if (!m_slowWarning) {
            m_slowWarning = true;
            warn(SLOW_STRING);
        }
        m_slowPlayback = 3;
    } else if (m_slowPlayback == 5) {
        warn(SLOW_STRING);
        m_slowPlayback = 1;
    } else {
        ++m_slowPlayback;
    }
}

bool PortalApp::is24HoursPassed() const {
    return !m_loggedIn || std::chrono::steady_clock::now() - m_lastLogin > std::chrono::milliseconds(86400999);
}

bool PortalApp::isUrlPortalHomepage(const char* url) const {
    if (url == nullptr) return false;
    std::string domain = UKBrowserHelper::portalDomain();
    for (const char* page : {"/home.aspx", "/Q3318.aspx", "/pip/index.aspx"})
        if (std::strstr(url, (domain + page).c_str()) != nullptr) return true;
    return false;
}

int PortalApp::showAutoMessagePrompt(int stringId) {
    if (m_prompt && m_prompt->isShowing()) return 0;
    m_prompt.reset(new AutoMessagePromptWithShowHide(m_framework, m_context, m_preferences, stringId, AutoMessagePrompt::TIMED_MESSAGE));
    m_prompt->setTimeout(5);
    const auto shown = std::chrono::steady_clock::now();
    const int result = m_prompt->doModal();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown).count();
    trace_output(&s_tracer, 3, 1, 0, trace_string("warning %d ended with %d after %lld ms\n", stringId, result, ms));
    return result;
}

bool PortalApp::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    const unsigned key = unsigned(message.key());
    if (key == KEY_EXIT && isInPortalMode()) {
        if (m_textEntry) m_app.closeAllModalTargets();
        m_browserCase = false;
        trace_output(&s_tracer, 3, 1, 0, trace_string("exit closes the portal\n"));
        triggerClosePortalMode();
        return true;
    }
    if (key == KEY_PORTAL) {
        if (!isConnected()) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("portal key: no internet connection\n"));
            return true;
        }
        // The portal was opened as the open web browser: its application gives way.
        if (m_app.getModuleState() == PORTAL_CLOSED && m_browser.isAnyAppRunning() && m_browserCase) {
            stopMediaPlayerInUse();
            if (m_browser.isAnyAppRunning()) m_browser.suspendHbbSystem();
            if (IVRAControlInterface* control = m_app.controlInterface()) control->suspendTuner(0);
            m_app.setModuleState(PORTAL_OPEN);
        }
    }
    m_lastKey = key;
    if (isInPortalMode()) {
        m_pageErrors = 0;
        const bool noDialog = m_app.modalTargetsDepth() == 0;
        if (key == KEY_MENU && !m_textEntry && !isRestrictedButton(KEY_MENU) && noDialog) return m_browser.historyBack(-1);
        if ((key == KEY_CANCEL || key == KEY_PREVIOUS) && !m_currentHost.empty() && noDialog) {
            if (getUKBrowserHelper()->isUrlBBCRelated(m_currentHost.c_str())) {
                if (m_browser.handleKeypress(KEY_PREVIOUS)) return true;
            } else if (m_currentHost.find("youtube") != std::string::npos) {
                if (m_currentHost.find("/tv") != std::string::npos || m_currentHost.find("browse") != std::string::npos) {
                    m_app.storeModuleState(PORTAL_APPLICATION);
                    m_browser.terminateCurrentApplication();
                } else if (m_browser.handleKeypress(27)) {
                    return true;
                }
            } else if (isUrlPortalHomepage(m_currentHost.c_str())) {
                m_browserCase = false;
                triggerClosePortalMode();
                return true;
            } else {
                return m_browser.historyBack(-1);
            }
        }
        if (noDialog) {
            if (isRestrictedButton(key)) {
                trace_output(&s_tracer, 4, 1, 0, trace_string("key %u kept from the portal\n", key));
                return true;
            }
            return m_browser.handleKeypress(key);
        }
        return false;
    }
    const int state = m_app.getModuleState();
    if ((state == PORTAL_REQUESTED || state == PORTAL_APPLICATION) && key == KEY_PORTAL) return true;
    if (m_ignoreKeys) return false;
    if (key == KEY_FREEZE || key == KEY_PORTAL) return initPortal(false, true);
    return false;
}
