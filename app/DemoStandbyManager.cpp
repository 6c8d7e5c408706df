#include "app/DemoStandbyManager.h"

#include "app/AnyStandbyHost.h"
#include "app/AutoStandbyWarningDialog.h"
#include "app/FrontPanelDisplay.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/system/zaz_power.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
// Standby, waking and the auto-standby warning, for the console.
QuoltTracer s_tracer("app/standby", false);

// The hours of the auto-standby values 0 to 4.
const unsigned kAutoStandbyHours[] = {2, 3, 4, 6, 8};

// From the passive-standby thread to the manager: the standby call returned.
class PassiveStandbyEndedMessage : public UIAnyMessage {
public:
    PassiveStandbyEndedMessage(const CountedPointerOfUIMessageTargetPtr& target, bool woke) : UIAnyMessage(target), m_woke(woke) {}
    int type() const override { return DemoStandbyManager::PASSIVE_STANDBY_ENDED_MESSAGE; }
    int id() const override { return m_woke ? 1 : 0; }

private:
    bool m_woke;
};
}  // namespace

DemoStandbyManager::DemoStandbyManager(UIFramework& framework, SVGContext& context, IVRAControlInterface& control,
                                       UserPreferences& preferences, FrontPanelDisplay& frontPanel, AnyStandbyHost& host)
    : UIMessageTarget(framework), m_context(context), m_control(control), m_preferences(preferences), m_frontPanel(frontPanel),
      m_host(host) {}

DemoStandbyManager::~DemoStandbyManager() {
    if (m_passive.joinable()) m_passive.join();
    stopTimers();
    hideWarning();
    clearTargetSlot();
}

bool DemoStandbyManager::initialise() {
    enableTargetSlot();
    restartAutoStandbyTimer();
    return true;
}

bool DemoStandbyManager::isWakeKey(ZAZ_keypressId key) {
    return (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9) || key == ZAZ_KEY_POWER || key == ZAZ_KEY_PROGRAM_UP ||
           key == ZAZ_KEY_PROGRAM_DOWN;
}

bool DemoStandbyManager::autoStandbyEnabled() const {
    int value = m_preferences.autoStandby();
    return value >= 0 && value < AUTO_STANDBY_OFF;
}

unsigned DemoStandbyManager::autoStandbyPeriodMs() const {
    return autoStandbyEnabled() ? kAutoStandbyHours[m_preferences.autoStandby()] * unsigned(HOUR_MS) : 0;
}

void DemoStandbyManager::stopTimers() {
    if (m_periodTimer != nullptr) m_framework.killTimer(m_periodTimer);
    if (m_warningTimer != nullptr) m_framework.killTimer(m_warningTimer);
    m_periodTimer = nullptr;
    m_warningTimer = nullptr;
}

void DemoStandbyManager::restartAutoStandbyTimer() {
    stopTimers();
    hideWarning();
    m_armedDelayMs = 0;
    if (m_inStandby || !autoStandbyEnabled()) return;
    m_armedDelayMs = autoStandbyPeriodMs() - WARNING_MS;
    m_periodTimer = m_framework.setTimer(targetHandle(), m_armedDelayMs, AUTO_STANDBY_TIMER_ID);
}

bool DemoStandbyManager::handleKey(ZAZ_keypressId key) {
    if (m_inStandby) {
        // During passive standby the platform takes the wake key; the call's end wakes the box.
        // A wake key that still reaches us came before the platform listened: it is passed on.
        if (isWakeKey(key)) {
            if (m_passive.joinable()) {
                m_control.requestStandbyWake(true);
            } else {
                leaveStandby();
            }
        }
        return true;
    }
    if (key == ZAZ_KEY_POWER) {
        enterStandby();
        return true;
    }
    bool warned = isWarningShown();
    restartAutoStandbyTimer();
    return warned;
}

bool DemoStandbyManager::handleMessage(const UIAnyMessage& message) {
    if (message.type() == PASSIVE_STANDBY_ENDED_MESSAGE) {
        passiveStandbyEnded(message.id() == 1);
        return true;
    }
    if (message.type() != UITimerMessage::MessageType) return UIMessageTarget::handleMessage(message);
    // A one-shot timer that fired is the framework's to free.
    if (message.id() == AUTO_STANDBY_TIMER_ID) {
        m_periodTimer = nullptr;
        if (!m_inStandby) showWarning();
        return true;
    }
    if (message.id() == WARNING_TIMER_ID) {
        m_warningTimer = nullptr;
        hideWarning();
        if (!m_inStandby) enterStandby();
        return true;
    }
    return UIMessageTarget::handleMessage(message);
}

void DemoStandbyManager::showWarning() {
    hideWarning();
    int hours = autoStandbyEnabled() ? int(kAutoStandbyHours[m_preferences.autoStandby()]) : 0;
    m_warning.reset(new AutoStandbyWarningDialog(m_framework, m_context, hours, int(WARNING_MS / 1000)));
    m_warning->create();
    if (m_warningTimer != nullptr) m_framework.killTimer(m_warningTimer);
    m_warningTimer = m_framework.setTimer(targetHandle(), WARNING_MS, WARNING_TIMER_ID);
    // Told once the warning's wait runs: the standby comes WARNING_MS after this line.
    trace_output(&s_tracer, 3, 1, 0, trace_string("auto standby warning after %d hours\n", hours));
}

void DemoStandbyManager::hideWarning() {
    if (m_warning == nullptr) return;
    m_warning->destroy();
    m_warning.reset();
}

void DemoStandbyManager::enterStandby() {
    if (m_inStandby) return;
    stopTimers();
    hideWarning();
    m_armedDelayMs = 0;
    m_inStandby = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("into standby\n"));
    m_host.stopMainService();
    m_frontPanel.showBlank();
    m_frontPanel.setWatchingDvbServiceLed(false);
    m_control.activeStandby(ZAZ_ACTIVE_STANDBY_OUTPUTS_OFF);
    if (!m_preferences.lowPower() || m_passive.joinable()) return;
    // The standby call keeps its thread until a wake key; its answer comes back as a message.
    CountedPointerOfUIMessageTargetPtr target = targetHandle();
    UIFramework& framework = m_framework;
    IVRAControlInterface& control = m_control;
    m_passive = std::thread([target, &framework, &control] {
        bool woke = control.enterStandbyMode(PASSIVE_STANDBY_SECONDS);
        framework.postMessage(new PassiveStandbyEndedMessage(target, woke), true);
    });
}

void DemoStandbyManager::passiveStandbyEnded(bool woke) {
    if (m_passive.joinable()) m_passive.join();
    m_control.requestStandbyWake(false);
    if (woke) leaveStandby();
}

void DemoStandbyManager::leaveStandby() {
    if (!m_inStandby) return;
    m_inStandby = false;
    trace_output(&s_tracer, 3, 1, 0, trace_string("out of standby\n"));
    m_control.activeStandby(ZAZ_ACTIVE_STANDBY_NORMAL);
    // Leaving active standby only changes the power mode: the outputs that standby switched off
    // (HDMI muted, the TV scart off) are switched on again here, or the box would wake dark.
    m_control.unmuteHDMI();
    m_control.setScartOn(0);
    int service = m_preferences.getCurrentService();
    m_host.selectMainService(service);
    m_host.showServiceOnFrontPanel(service);
    m_frontPanel.setWatchingDvbServiceLed(true);
    restartAutoStandbyTimer();
}
