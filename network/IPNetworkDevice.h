// IPNetworkDevice: one network interface of the IP settings monitor over the porting layer's IP
// record: opened, its call-back registered and its link brought up by startDevice, then given a
// static or dynamic address or switched off. The settings it holds are the porting layer's last
// report. Every operation that needs the porting layer refuses (false) while the device is not
// started; all of them run under the device's mutex.
#ifndef NETWORK_IPNETWORKDEVICE_H
#define NETWORK_IPNETWORKDEVICE_H

#include "ivra/IPParams.h"
#include "porting/system/zaz_ip.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadMutex.h"

class AnyZazIPEventListener;

class IPNetworkDevice {
public:
    enum : IPDevice { DEVICE_NONE = 3 };
    enum : uint32_t { DEFAULT_DYNAMIC_PARAMETERS_MODE = 2 };

    IPNetworkDevice();
    virtual ~IPNetworkDevice() {}

    // False when already initialised, when the mutex cannot be made, without a name or for
    // device number 3.
    bool initialize();
    bool startDevice(ZAZ_IPEventHandler callback, AnyZazIPEventListener* listener);
    bool ipStatic(const IPParams& params);
    bool ipDynamic();
    bool ipDynamic(const IPParams& params);
    bool ipDisable();
    bool stopDevice(ZAZ_IPEventHandler callback);
    bool isDeviceAlive();
    bool getMACAddress(quolt::String& out);

    // Takes the porting layer's record: link, configuration from its state word, the six
    // addresses (0 for text that does not parse) and the interface text.
    void setIPSettings(const ZAZ_IPParams& record);
    const IPParams* getIPSettings() const { return &m_settings; }

    void setName(const char* name) { m_name = name; }
    const quolt::String& getName() const { return m_name; }
    void setNumber(IPDevice number) { m_settings.device = number; }
    IPDevice getNumber() const { return m_settings.device; }

protected:
    bool started() const { return m_started; }
    ZAZ_IPHandle handle() const { return m_handle; }
    ZidadMutex& mutex() { return m_mutex; }

private:
    bool m_initialised;
    bool m_started;
    IPParams m_settings;
    quolt::String m_name;
    ZidadMutex m_mutex;
    ZAZ_IPHandle m_handle;
};

// The same device for a wireless interface, with its link status set from outside.
class IPNetworkWiFiDevice : public IPNetworkDevice {
public:
    bool setLinkStatus(bool up);
};

#endif
