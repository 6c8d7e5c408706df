// IPSettingsMonitor: owns the receiver's network devices (one: the wired interface "eth0",
// device 0), applies the addressing asked for (dynamic, static or disabled) and turns the porting
// layer's IP events into IPParams records, published through the IP settings publisher.
//
// Event path: the porting layer calls ipEventCallback on its own thread; the monitor copies the
// record and posts it to the call-back monitor "IPMonitor", whose thread hands it to
// handleCallback: the device named in the record takes the settings and the publisher tells its
// listeners. Lock order: the monitor's mutex, then a device's.
//
// It is the changer of the IP settings the control API hands out (IVRAIPSettingsChangerInterface),
// and it observes a wireless driver's events (AnyWiFiEventObserver) for the links of its WiFi and
// WiFi Direct devices; with only the wired device built, they change nothing.
#ifndef NETWORK_IPSETTINGSMONITOR_H
#define NETWORK_IPSETTINGSMONITOR_H

#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "network/AnyWiFiEventObserver.h"
#include "network/AnyZazIPEventListener.h"
#include "network/IPNetworkDevice.h"
#include "utilities/AnyCallbackHandler.h"
#include "utilities/AnyCallbackMonitor.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <vector>

class IPSettingsPublisher;

// A request of the IP settings: 1 dynamic, 2 static, 3 disable, and the device's parameters.
struct IPRequest {
    enum : uint32_t { DYNAMIC = 1, STATIC = 2, DISABLE = 3 };
    uint32_t type = 0;
    IPParams params;
};

class IPSettingsMonitor : public AnyCallbackHandler,
                          public AnyZazIPEventListener,
                          public AnyWiFiEventObserver,
                          public IVRAIPSettingsChangerInterface {
public:
    explicit IPSettingsMonitor(AnyCallbackMonitor& callbackMonitor);
    ~IPSettingsMonitor() override;

    // Keeps the publisher; false when already initialised, when the mutex cannot be made or a
    // device does not initialise.
    bool init(IPSettingsPublisher& publisher);

    bool startDevice(IPDevice device) override;
    bool ipStatic(const IPParams& params) override;
    bool ipDynamic(IPDevice device) override;
    bool ipDynamic(IPDevice device, const IPParams& params) override;
    bool ipDisable(IPDevice device) override;
    bool stopDevice(IPDevice device) override;
    bool isDeviceAlive(IPDevice device) override;
    // An unknown device gives the first device's settings.
    const IPParams* getIPSettings(IPDevice device) const override;
    int getNumberOfDevices() const override;
    bool getMACAddress(IPDevice device, quolt::String& out) const override;

    IPNetworkDevice* getDevice(const char* name) const;
    bool setConfiguration(const IPRequest& request);

    // The porting layer's call-back: user is the AnyZazIPEventListener given at open.
    static void ipEventCallback(void* user, const ZAZ_IPParams* params);
    void ipEventHandler(const ZAZ_IPParams& params) override;
    void handleCallback(const ZIDAD_Message& message) override;

    // A link's state to the WiFi device (type 0, device 1) or the WiFi Direct device (type 1,
    // device 2); a dongle unplugged takes the WiFi device's link down. The other events are not
    // the monitor's.
    void linkStatusChangedEvent(WifiDeviceType type, WiFiLinkStatus status) override;
    void dongleUnplugged() override;
    void authorizationFailed(WifiDeviceType) override {}
    void scanApCompleted(WifiDeviceType) override {}
    void dongleDetected() override {}
    void wpsFailed(WifiDeviceType) override {}
    void wpsTimeout(WifiDeviceType) override {}
    void wpsSuccess(WifiDeviceType) override {}
    void wpsShowPin(WifiDeviceType) override {}
    void wpsEnterPin(WifiDeviceType) override {}
    void wpsAskPbc(WifiDeviceType) override {}

private:
    // The wireless device of a number: null when it is not built.
    IPNetworkWiFiDevice* wifiDevice(IPDevice number) const;

    IPNetworkDevice* device(IPDevice number) const;

    IPSettingsPublisher* m_publisher;
    bool m_initialised;
    mutable ZidadMutex m_mutex;
    std::vector<std::unique_ptr<IPNetworkDevice>> m_devices;
    AnyCallbackMonitor& m_callbackMonitor;
};

#endif
