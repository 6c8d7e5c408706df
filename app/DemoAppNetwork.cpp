#include "app/DemoAppNetwork.h"

#include "app/UserPreferences.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/IVRAInternetMonitorInterface.h"
#include "app/InternetDisconnectedMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIIPSettingsMessage.h"
#include "ui_framework_src/UIInternetStatusMessage.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("app/demoappnetwork", false);

}  // namespace

DemoAppNetwork::DemoAppNetwork(UIFramework& framework, UserPreferences& preferences, IVRAIPSettingsChangerInterface* changer,
                               IVRAInternetMonitorInterface* monitor)
    : UIMessageTarget(framework), m_preferences(preferences), m_changer(changer), m_monitor(monitor),
      m_statusTimer(framework, INTERNET_STATUS_TIMER_ID) {}

DemoAppNetwork::~DemoAppNetwork() {
    m_statusTimer.stop();
    clearTargetSlot();
}

bool DemoAppNetwork::startInternetStatusTimer() {
    if (m_monitor == nullptr) return false;
    enableTargetSlot();
    m_statusTimer.start(targetHandle(), INTERNET_STATUS_PERIOD_MS);
    return true;
}

void DemoAppNetwork::stopInternetStatusTimer() { m_statusTimer.stop(); }

int DemoAppNetwork::startNetworkDevices() {
    if (m_changer == nullptr) return 0;
    int started = 0;
    const int devices = m_changer->getNumberOfDevices();
    for (int number = 0; number < devices; ++number) {
        const IPParams stored = m_preferences.getIPParams(IPDevice(number));
        if (stored.configuration != IP_DYNAMIC && stored.configuration != IP_STATIC && stored.configuration != IP_DISABLED) continue;
        if (!m_changer->startDevice(stored.device)) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("network device %d did not start\n", number));
            continue;
        }
        ++started;
        bool taken = false;
        switch (stored.configuration) {
        case IP_DYNAMIC: taken = m_changer->ipDynamic(stored.device); break;
        case IP_STATIC: taken = m_changer->ipStatic(stored); break;
        default: taken = m_changer->ipDisable(stored.device); break;
        }
        trace_output(&s_tracer, taken ? 3 : 2, 1, 0,
                     trace_string("network device %d started, configuration %u %s\n", number, unsigned(stored.configuration),
                                  taken ? "asked" : "refused"));
    }
    return started;
}

int DemoAppNetwork::stopNetworkDevices() {
    if (m_changer == nullptr) return 0;
    int stopped = 0;
    const int devices = m_changer->getNumberOfDevices();
    for (int number = 0; number < devices; ++number) {
        if (m_changer->stopDevice(m_preferences.getIPParams(IPDevice(number)).device)) ++stopped;
    }
    return stopped;
}

bool DemoAppNetwork::observeNetwork() {
    UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface();
    if (bridge == nullptr) return false;
    enableTargetSlot();
    bridge->registerForIPSettingsMessages(targetHandle());
    return bridge->registerForInternetStatusMessages(targetHandle());
}

const IPParams* DemoAppNetwork::lastIPSettings(IPDevice device) const {
    return device < DEVICE_COUNT && m_haveSettings[device] ? &m_settings[device] : nullptr;
}

bool DemoAppNetwork::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIIPSettingsMessage::MessageType) {
        ipSettingsArrived(static_cast<const UIIPSettingsMessage&>(message).ipSettings());
        return true;
    }
    if (message.type() == UIInternetStatusMessage::MessageType) {
        InternetParams status;
        static_cast<const UIInternetStatusMessage&>(message).getInternetParams(status);
        internetStatusArrived(status);
        return true;
    }
    if (!m_statusTimer.fired(message)) return UIMessageTarget::handleMessage(message);
    checkInternetStatus();
    m_statusTimer.start(targetHandle(), INTERNET_STATUS_PERIOD_MS);
    return true;
}

void DemoAppNetwork::ipSettingsArrived(const IPParams& settings) {
    if (settings.device >= DEVICE_COUNT) return;
    m_settings[settings.device] = settings;
    m_haveSettings[settings.device] = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("IP settings of device %u: %s\n", settings.device, settings.described().c_str()));
}

void DemoAppNetwork::internetStatusArrived(const InternetParams& status) {
    const bool wasConnected = m_haveStatus && m_status.connected();
    m_status = status;
    m_haveStatus = true;
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("internet status: %s, type %u\n", status.connected() ? "connected" : "not connected", unsigned(status.value1)));
    if (m_statusListener) m_statusListener(status, lastIPSettings(IPDevice(0)));
    // The screens that need the internet end when it goes.
    if (!wasConnected || status.connected()) return;
    InternetDisconnectedMessage* gone = new (std::nothrow) InternetDisconnectedMessage;
    if (gone != nullptr) m_framework.postMessage(gone, false);
}

void DemoAppNetwork::checkInternetStatus() {
    if (m_monitor == nullptr) return;
    InternetParams status;
    m_monitor->getCurrentStatus(status);
    if (status.connected()) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("not connected to the internet: checking again with a speed test\n"));
    m_monitor->forceUpdate(true);
}
