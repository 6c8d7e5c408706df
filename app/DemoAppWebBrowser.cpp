// The menu application's web browser: started once the application runs, keys offered to it
// first while an application runs, its reports logged.
#include "app/DemoApp.h"
#include "app/AnyDvrHelper.h"
#include "app/BrowserDeviceControl.h"
#include "app/DemoAppChannelKeys.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/DemoAppNetwork.h"
#include "app/HbbTvUIInterface.h"
#include "app/PradikPortalApp.h"
#include "app/TimeDateServices.h"
#include "app/UKUserAgentProvider.h"
#include "app/UserPreferences.h"
#include "daved/AnyBrowserDeviceControl.h"
#include "daved/BrowserSettings.h"
#include "daved/PluginExports.h"
#include "hbb/RunningWebBrowser.h"
#include "hbb/WebBrowser.h"
#include "hbb/WebBrowserFactory.h"
#include "ooif/OoifParental.h"
#include "ooif/OoifSearch.h"
#include "ivra/AnyResultCallback.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StartupLog.h"
#include "ui_framework_src/UIBrowserInitDoneMessage.h"
#include "ui_framework_src/UIHbbtvAppContentErrorMessage.h"
#include "ui_framework_src/UIHbbtvAppCreatedMessage.h"
#include "ui_framework_src/UIHbbtvAppDocDoneMessage.h"
#include "ui_framework_src/UIHbbtvAppChannelChangeMessage.h"
#include "ui_framework_src/UIHbbtvAppHostChangedMessage.h"
#include "ui_framework_src/UIHbbtvAppPvrMessage.h"
#include "ui_framework_src/UIHbbtvAppTerminatedMessage.h"
#include "ui_framework_src/UIHbbtvHideProgressIndicatorMessage.h"
#include "ui_framework_src/UIHbbtvNoInternetConnectionWarningMessage.h"
#include "ui_framework_src/UIHbbtvShowProgressIndicatorMessage.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"

#include <arpa/inet.h>

namespace {

QuoltTracer s_tracer("app/demoapp", false);

// An application's recording request acts as the remote's key would, under the recording rules
// of the DVR helper: record now is the record key (an instant recording of the service watched),
// pause and resume the pause and play keys, the end of a recording or of time-shift the stop
// key. The speed the application set went to the DVR already.
void onHbbtvPvrRequest(AnyDvrHelper* dvr, int operation) {
    if (dvr == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("HbbTV recording request %d: no recording here\n", operation));
        return;
    }
    bool used = true;
    switch (operation) {
        case UIHbbtvAppPvrMessage::PAUSE: used = dvr->onPauseKey(); break;
        case UIHbbtvAppPvrMessage::RESUME: used = dvr->onPlayKey(); break;
        case UIHbbtvAppPvrMessage::STOP_RECORDING:
        case UIHbbtvAppPvrMessage::STOP_TIMESHIFT: used = dvr->onStopKey(); break;
        case UIHbbtvAppPvrMessage::SPEED_CHANGED: break;
        default: used = operation >= 0 && dvr->onRecordKey(); break;
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("HbbTV recording request %d %s\n", operation, used ? "taken" : "not taken"));
}

// The remote's keys and the browser's key codes they stand for.
const struct {
    hbb::KeyCode code;
    unsigned keyId;
} kBrowserKeys[] = {
    {0, 526},  {1, 522},  {2, 523},  {3, 524},  {4, 525},  {5, 512},  {6, 513},  {7, 514},  {8, 515},  {9, 516},
    {10, 517}, {11, 518}, {12, 519}, {13, 520}, {14, 521}, {15, 561}, {16, 529}, {17, 530}, {18, 531}, {19, 532},
    {20, 538}, {21, 534}, {22, 539}, {23, 535}, {24, 533}, {25, 540}, {26, 609}, {27, 610}, {28, 547}, {29, 548},
    {32, 556}, {38, 558},
};

// A keyboard's keys (the virtual remote's key server gives a character as the key id of its code):
// backspace, line feed and escape, and the printable characters 32 to 122, 27 codes above them.
void bindKeyboardKeys(WebBrowser& browser) {
    browser.bindKey(55, 8);
    browser.bindKey(57, 10);
    browser.bindKey(58, 27);
    for (unsigned character = 32; character <= 122; ++character) browser.bindKey(hbb::KeyCode(character + 27), character);
}

quolt::String dnsText(uint32_t address) {
    if (address == 0) return quolt::String();
    in_addr in;
    in.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in, text, sizeof text);
    return quolt::String(text);
}

}  // namespace

// The broadcast's applications and the customer's portal need the broadcast time: until the
// tables have given it, the timer looks again every WEB_BROWSER_WAIT_MS.
void DemoApp::onWebBrowseInitialisationTimer() {
    m_webBrowserTimer = nullptr;
    if (m_webBrowser) return;
    if (TimeDateServices::isTimeKnown(framework())) {
        startWebBrowser();
        startPortal();
        return;
    }
    if (!m_webBrowserWaitNoted) StartupLog::note("app/demoapp", "the web browser waits for the broadcast time");
    m_webBrowserWaitNoted = true;
    m_webBrowserTimer = framework().setTimer(targetHandle(), WEB_BROWSER_WAIT_MS, WEB_BROWSER_TIMER_ID);
}

namespace {

// The receiver's parental PIN for the pages' parental control checks: the viewer's PIN.
class PreferencesParentalPin : public AnyOoifParentalPin {
public:
    explicit PreferencesParentalPin(UserPreferences& preferences) : m_preferences(preferences) {}
    bool isParentalPin(const char* pin) override { return m_preferences.isUserPin(pin); }

private:
    UserPreferences& m_preferences;
};

// The receiver's clock for the pages' programme searches from now.
class ControlSearchClock : public AnyOoifClock {
public:
    explicit ControlSearchClock(IVRAControlInterface& control) : m_control(control) {}
    bool utcSeconds(uint32_t& seconds) override {
        const DateTime now = m_control.getCurrentDateTime();
        if (now.cTime32() == 0) return false;
        seconds = now.cTime32();
        return true;
    }

private:
    IVRAControlInterface& m_control;
};

}  // namespace

void DemoApp::startWebBrowser() {
    if (m_webBrowser) return;
    IVRAControlInterface* control = controlInterface();
    if (control == nullptr || m_services == nullptr) return;
    if (!m_hbbTvUI) m_hbbTvUI.reset(new HbbTvUIInterface(framework()));
    if (!m_parentalPin) m_parentalPin.reset(new PreferencesParentalPin(preferences()));
    ooif::setParentalPin(m_parentalPin.get());
    if (!m_searchClock) m_searchClock.reset(new ControlSearchClock(*control));
    ooif::setSearchClock(m_searchClock.get());
    // The browser core makes its user-agent provider when it starts: the UK one.
    registerUKUserAgentProvider();
    if (!m_browserFactory) {
        m_browserFactory.reset(new WebBrowserFactory(*control, *m_hbbTvUI, m_services->legacyList()));
        m_browserFactory->setFixedDns(browserFixedDns(true), browserFixedDns(false));
    }
    WebBrowser* browser = m_browserFactory->createWebBrowser();
    if (browser == nullptr) {
        StartupLog::note("app/demoapp", "the web browser could not start");
        return;
    }
    m_webBrowser = browser;
    for (const auto& key : kBrowserKeys) m_webBrowser->bindKey(key.code, key.keyId);
    bindKeyboardKeys(*m_webBrowser);
    m_browserDeviceControl.reset(new BrowserDeviceControl(framework(), *m_preferences, *control, [this]() -> const IPParams* {
        return m_network != nullptr ? m_network->lastIPSettings(0) : nullptr;
    }));
    m_preferences->setChangeListener([this] {
        if (m_browserDeviceControl) m_browserDeviceControl->refresh();
    });
    DavedBrowserDeviceControl_Register(m_browserDeviceControl.get());
    if (m_network != nullptr)
        m_network->setStatusListener([this](const InternetParams& status, const IPParams* settings) {
            if (m_browserDeviceControl) m_browserDeviceControl->refresh();
            if (m_portal) m_portal->internetStatusUpdatedEvent(status);
            if (m_webBrowser == nullptr) return;
            m_webBrowser->updateInternetStatus(status, settings ? dnsText(settings->dnsServer1) : quolt::String(),
                                               settings ? dnsText(settings->dnsServer2) : quolt::String());
        });
    setRunningWebBrowser(m_webBrowser);
}

// The portal, over the running web browser; the product name is its device text.
void DemoApp::startPortal() {
    if (m_portal || m_webBrowser == nullptr || m_context == nullptr || !m_hbbTvUI) return;
    char product[kPluginTextBufferSize] = {0};
    DavedBrowserMaxdomePluginInterface_GetProductName(product);
    m_portal.reset(new PradikPortalApp(*this, framework(), *m_context, *m_preferences, *m_webBrowser, *m_hbbTvUI, product));
    m_portal->init();
    if (m_network != nullptr) m_portal->internetStatusUpdatedEvent(m_network->lastInternetStatus());
}

bool DemoApp::setModuleState(int state) {
    if (m_portal) return m_portal->setModuleState(state);
    m_moduleState = state;
    return true;
}

void DemoApp::storeModuleState(int state) { m_moduleState = state; }

void DemoApp::showServiceAfterPortal(unsigned exitKey) {
    if (exitKey == PortalApp::KEY_PROGRAM_UP && m_channelKeys) {
        m_channelKeys->step(true);
    } else if (exitKey == PortalApp::KEY_PROGRAM_DOWN && m_channelKeys) {
        m_channelKeys->step(false);
    } else {
        selectCurrentService(true);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("live TV back after the portal\n"));
}

void DemoApp::stopWebBrowser() {
    if (m_webBrowserTimer != nullptr) framework().killTimer(m_webBrowserTimer);
    m_webBrowserTimer = nullptr;
    m_portal.reset();
    m_moduleState = PortalApp::TV;
    if (m_webBrowser) {
        setRunningWebBrowser(nullptr);
        if (m_network != nullptr) m_network->setStatusListener(nullptr);
    }
    m_webBrowser = nullptr;
    // Waits for a plug-in call under way before the control goes.
    DavedBrowserDeviceControl_Register(nullptr);
    if (m_preferences) m_preferences->setChangeListener(nullptr);
    m_browserDeviceControl.reset();
    m_browserFactory.reset();  // the facade (which finalises the core), the core, the hub, the DVB layer
    m_hbbTvUI.reset();
    ooif::setParentalPin(nullptr);
    m_parentalPin.reset();
    ooif::setSearchClock(nullptr);
    m_searchClock.reset();
}

// An HbbTV application's channel change, carried out as the channel keys would: the previous or
// the next service, a service handle, or the deselection its asker waits for.
void DemoApp::onHbbtvChannelChange(const UIHbbtvAppChannelChangeMessage& message) {
    const int target = message.getTargetChannel();
    trace_output(&s_tracer, 3, 1, 0, trace_string("HbbTV application asks for channel %d\n", target));
    switch (target) {
        case UIHbbtvAppChannelChangeMessage::PREVIOUS_CHANNEL:
            if (m_channelKeys) m_channelKeys->selectPrevious();
            return;
        case UIHbbtvAppChannelChangeMessage::NEXT_CHANNEL:
            if (m_channelKeys) m_channelKeys->step(true);
            return;
        case UIHbbtvAppChannelChangeMessage::DESELECT_SERVICE: {
            const bool done = m_tuners != nullptr && m_tuners->requestServiceDeselect(true);
            if (AnyResultCallback* callback = message.takeCallback()) {
                if (done) {
                    callback->success();
                } else {
                    callback->failed();
                }
            }
            return;
        }
        default:
            if (m_channelKeys) m_channelKeys->selectHandle(target);
            return;
    }
}

bool DemoApp::offerKeyToWebBrowser(int key) {
    // An HbbTV or portal application, or the open internet browser, takes the keys it wants.
    if (m_webBrowser == nullptr || (!m_webBrowser->isAnyAppRunning() && !m_webBrowser->isInternetBrowserRunning())) return false;
    bool taken = m_webBrowser->handleKeypress(unsigned(key));
    trace_output(&s_tracer, 4, 1, 0, trace_string("key %d %s by the web browser\n", key, taken ? "taken" : "not taken"));
    return taken;
}

bool DemoApp::handleWebBrowserMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case UITimerMessage::MessageType:
        if (message.id() == PortalApp::STANDBY_TIMER_ID)
            return m_portal && m_portal->onStandbyTimer(static_cast<const UITimerMessage&>(message).timerHandle());
        if (message.id() != WEB_BROWSER_TIMER_ID) return false;
        // A fired timer is gone: it is forgotten, not killed.
        if (static_cast<const UITimerMessage&>(message).timerHandle() == m_webBrowserTimer) onWebBrowseInitialisationTimer();
        return true;
    case UIHbbtvAppCreatedMessage::MessageType: {
        const auto& created = static_cast<const UIHbbtvAppCreatedMessage&>(message);
        trace_output(&s_tracer, 3, 1, 0, trace_string("web application created: %s (type %d)\n",
                                                       created.getUrl().charArray(), created.getAppType()));
        if (m_portal) m_portal->onHbbAppCreatedMessage(created);
        return true;
    }
    case UIHbbtvAppTerminatedMessage::MessageType: {
        bool direct = m_webBrowser != nullptr && m_webBrowser->queryAndClearDirectSurfTermination();
        trace_output(&s_tracer, 3, 1, 0, trace_string("web application terminated%s\n", direct ? " (opened by address)" : ""));
        if (m_webBrowserProgress) m_webBrowserProgress = false;
        if (m_portal) m_portal->onHbbAppTerminatedMessage(static_cast<const UIHbbtvAppTerminatedMessage&>(message), direct);
        return true;
    }
    case UIHbbtvAppHostChangedMessage::MessageType:
        trace_output(&s_tracer, 4, 1, 0, trace_string("web application address changed\n"));
        if (m_portal) m_portal->onHbbAppHostChangedMessage(static_cast<const UIHbbtvAppHostChangedMessage&>(message));
        return true;
    case UIHbbtvNoInternetConnectionWarningMessage::MessageType:
        if (m_portal) m_portal->showAutoMessagePrompt(message.id());
        return true;
    case UIHbbtvAppDocDoneMessage::MessageType:
        trace_output(&s_tracer, 4, 1, 0, trace_string("web application document done\n"));
        return true;
    case UIHbbtvAppContentErrorMessage::MessageType:
        trace_output(&s_tracer, 2, 1, 0, trace_string("web application content error\n"));
        if (m_portal) m_portal->onHbbAppContentErrorMessage();
        return true;
    case UIHbbtvShowProgressIndicatorMessage::MessageType:
        m_webBrowserProgress = true;
        trace_output(&s_tracer, 3, 1, 0, trace_string("web browser progress shown\n"));
        if (m_portal) m_portal->onShowProgressIndicator();
        return true;
    case UIHbbtvHideProgressIndicatorMessage::MessageType:
        if (m_webBrowserProgress) trace_output(&s_tracer, 3, 1, 0, trace_string("web browser progress hidden\n"));
        m_webBrowserProgress = false;
        if (m_portal) m_portal->onHideProgressIndicator();
        return true;
    case UIHbbtvAppChannelChangeMessage::MessageType:
        onHbbtvChannelChange(static_cast<const UIHbbtvAppChannelChangeMessage&>(message));
        return true;
    case UIHbbtvAppPvrMessage::MessageType:
        onHbbtvPvrRequest(m_dvrHelper, static_cast<const UIHbbtvAppPvrMessage&>(message).getTargetOperation());
        return true;
    case UIMediaPlayerStatusMessage::MessageType: {
        // The portal counts slow playback; the message goes on as before.
        const auto& status = static_cast<const UIMediaPlayerStatusMessage&>(message);
        if (m_portal) m_portal->mediaPlayerStatusEvent(status.status(), status.streamType());
        return false;
    }
    case UIBrowserInitDoneMessage::MessageType:
        StartupLog::note("app/demoapp", "the web browser runs");
        return true;
    default:
        return false;
    }
}
