// DemoStandbyManager: power, low-power standby and auto standby of the menu application.
//
// Standby (the power key, or auto standby): the main service stops, the front panel goes blank
// and its watching light off, and the outputs go off (active standby). With the viewer's low-power
// setting on, the box then enters passive standby through the control interface on a thread of
// the manager's own (the call keeps its caller until a wake key, digit, power or programme
// up/down, ends it; meanwhile the UI thread runs with its queue gated by the set-top); the thread
// then posts a PassiveStandbyEnded message back and the box wakes on the UI thread. When passive
// standby is refused, or with low power off, the box stays in active standby and the next wake
// key wakes it. Waking puts the outputs back on (HDMI unmuted, the TV scart on), selects the last
// service (the preferences' current service), shows its number on the front panel and lights
// the watching light. Every other key in standby is swallowed.
//
// Auto standby follows the viewer's auto-standby value (0 to 4: 2, 3, 4, 6 or 8 hours; 5 off).
// Every key restarts its one-shot UI timer, which is armed for the period less the warning time;
// when it fires, the warning (layout 63) shows for WARNING_MS with a second timer; a key while it
// shows takes it down and starts the period again (the key does nothing else), and when the
// second timer fires the box goes into standby.
//
// The application hands every key to handleKey() before anything else sees it. UI thread only.
#ifndef APP_DEMOSTANDBYMANAGER_H
#define APP_DEMOSTANDBYMANAGER_H

#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIMessageTarget.h"

#include <memory>
#include <thread>

class AnyStandbyHost;
class AutoStandbyWarningDialog;
class FrontPanelDisplay;
class IVRAControlInterface;
class SVGContext;
class UserPreferences;
struct UITimerHandle;

class DemoStandbyManager : public UIMessageTarget {
public:
    enum : int { AUTO_STANDBY_TIMER_ID = 1, WARNING_TIMER_ID = 2, AUTO_STANDBY_OFF = 5 };
    // The application message the passive-standby thread posts when the call returned; its id
    // is 1 when the box woke, 0 when passive standby was refused.
    enum : int { PASSIVE_STANDBY_ENDED_MESSAGE = 0x2070 };
    enum : unsigned { WARNING_MS = 120000, HOUR_MS = 3600000 };
    // Passive standby without a limit of its own (the most seconds the platform takes): only a
    // wake key ends it.
    enum : unsigned long { PASSIVE_STANDBY_SECONDS = 0xFFFFFFFFul };

    DemoStandbyManager(UIFramework& framework, SVGContext& context, IVRAControlInterface& control, UserPreferences& preferences,
                       FrontPanelDisplay& frontPanel, AnyStandbyHost& host);
    // Waits for a passive standby in progress to end (a wake key).
    ~DemoStandbyManager() override;

    // Makes the manager reachable by its timers and arms auto standby when it is on.
    bool initialise();

    // True when the key was used here (standby, waking, the warning taken down) and must go no
    // further; false for a key the application handles as usual (auto standby restarted).
    bool handleKey(ZAZ_keypressId key);
    bool handleMessage(const UIAnyMessage& message) override;

    // Into standby (nothing when in standby already).
    void enterStandby();
    // Back into standby after the box woke for something other than the viewer (the same steps).
    void returnToStandby() { enterStandby(); }
    // Out of standby with the last service (nothing when not in standby).
    void leaveStandby();
    bool isInStandby() const { return m_inStandby; }
    // Whether the passive-standby thread is in the control interface's standby call.
    bool isInPassiveStandby() const { return m_passive.joinable(); }

    // Whether the viewer's auto-standby value switches auto standby on.
    bool autoStandbyEnabled() const;
    // The time without a key after which the box goes into standby (0 when off).
    unsigned autoStandbyPeriodMs() const;
    // Starts the period again (stops it when auto standby is off); takes a warning down.
    void restartAutoStandbyTimer();
    bool isAutoStandbyTimerArmed() const { return m_periodTimer != nullptr; }
    // The delay the auto-standby timer was last armed with.
    unsigned armedDelayMs() const { return m_armedDelayMs; }
    bool isWarningShown() const { return m_warning != nullptr; }
    AutoStandbyWarningDialog* warning() { return m_warning.get(); }

    static bool isWakeKey(ZAZ_keypressId key);

private:
    void showWarning();
    void hideWarning();
    void stopTimers();
    void passiveStandbyEnded(bool woke);

    SVGContext& m_context;
    IVRAControlInterface& m_control;
    UserPreferences& m_preferences;
    FrontPanelDisplay& m_frontPanel;
    AnyStandbyHost& m_host;
    bool m_inStandby = false;
    UITimerHandle* m_periodTimer = nullptr;
    UITimerHandle* m_warningTimer = nullptr;
    unsigned m_armedDelayMs = 0;
    std::unique_ptr<AutoStandbyWarningDialog> m_warning;
    std::thread m_passive;  // started and joined on the UI thread
};

#endif
