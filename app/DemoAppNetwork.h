// DemoAppNetwork: the receiver's network devices and the watch on its internet connection, as the
// menu application runs them.
//
// startNetworkDevices: for each device number below the IP settings changer's device count, the
// viewer's stored settings of that device (UserPreferences::getIPParams) decide what runs: not
// configured (3) starts nothing; otherwise the device is started (startDevice) and then given its
// addressing: ipDynamic(device) for dynamic (0), ipStatic(the stored settings) for static (1),
// ipDisable for disabled (2). stopNetworkDevices stops each of those devices again (stopDevice).
// The changer's answers only say whether a request was taken; its results come back as IP
// settings events.
//
// The internet status timer: every INTERNET_STATUS_PERIOD_MS of the UI timers, the internet
// monitor's current status is read; when the box is not connected, the monitor is asked to check
// the connection now, with a speed test (forceUpdate(true)).
//
// The application observes the IP settings and internet status messages of the UI framework's
// control interface (observeNetwork): it keeps the last settings of each device and the last
// internet status for its screens, and when the connection is lost it tells the screens
// (InternetDisconnectedMessage), so that those that need the internet end.
//
// Either collaborator may be missing (the networking glue is not part of every build): without a
// changer no device is started or stopped, without a monitor no timer runs.
//
// UI thread only.
#ifndef APP_DEMOAPPNETWORK_H
#define APP_DEMOAPPNETWORK_H

#include "app/OneShotTimer.h"
#include "ivra/IPParams.h"
#include "ivra/InternetParams.h"

#include <functional>
#include "ui_framework_src/UIMessageTarget.h"

class IVRAInternetMonitorInterface;
class IVRAIPSettingsChangerInterface;
class UserPreferences;

class DemoAppNetwork : public UIMessageTarget {
public:
    enum : int { INTERNET_STATUS_TIMER_ID = 1 };
    enum : unsigned { INTERNET_STATUS_PERIOD_MS = 60000 };

    // Neither collaborator is owned; both (when given) outlive the object.
    DemoAppNetwork(UIFramework& framework, UserPreferences& preferences, IVRAIPSettingsChangerInterface* changer,
                   IVRAInternetMonitorInterface* monitor);
    ~DemoAppNetwork() override;

    // Makes the object reachable by its timer and arms the internet status timer when there is a
    // monitor; false without one.
    bool startInternetStatusTimer();
    void stopInternetStatusTimer();
    bool isInternetStatusTimerArmed() const { return m_statusTimer.isArmed(); }

    // The number of devices started (0 without a changer).
    int startNetworkDevices();
    // The number of devices the changer stopped.
    int stopNetworkDevices();

    // Registers for the IP settings and internet status messages; false without the framework's
    // control interface.
    bool observeNetwork();
    // The last IP settings a message brought for the device (null before any), and the last
    // internet status (all false before any).
    const IPParams* lastIPSettings(IPDevice device) const;
    const InternetParams& lastInternetStatus() const { return m_status; }

    bool handleMessage(const UIAnyMessage& message) override;
    // Hears every internet status that arrives (the web browser's status), on the UI thread.
    void setStatusListener(std::function<void(const InternetParams&, const IPParams*)> listener) {
        m_statusListener = std::move(listener);
    }

private:
    enum : int { DEVICE_COUNT = 3 };
    void checkInternetStatus();
    void ipSettingsArrived(const IPParams& settings);
    void internetStatusArrived(const InternetParams& status);

    UserPreferences& m_preferences;
    IVRAIPSettingsChangerInterface* m_changer;
    IVRAInternetMonitorInterface* m_monitor;
    OneShotTimer m_statusTimer;
    IPParams m_settings[DEVICE_COUNT];
    bool m_haveSettings[DEVICE_COUNT] = {false, false, false};
    InternetParams m_status;
    std::function<void(const InternetParams&, const IPParams*)> m_statusListener;
    bool m_haveStatus = false;
};

#endif
