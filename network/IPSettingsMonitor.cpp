#include "network/IPSettingsMonitor.h"

#include "network/IPSettingsPublisher.h"
#include "utilities/QuoltNetAddress.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

namespace {

QuoltTracer s_tracer("network/ipsettingsmonitor", false);

const char kWiredName[] = "eth0";
const IPDevice kWiredDevice = 0;

// Builds a device step by step; the wired one is the only kind this receiver has.
class WiredDeviceBuilder {
public:
    void createNewDevice() { m_device.reset(new (std::nothrow) IPNetworkDevice); }
    void setDeviceName() {
        if (m_device) m_device->setName(kWiredName);
    }
    void setDeviceNumber() {
        if (m_device) m_device->setNumber(kWiredDevice);
    }
    std::unique_ptr<IPNetworkDevice> take() { return std::move(m_device); }

private:
    std::unique_ptr<IPNetworkDevice> m_device;
};

struct NetworkDeviceDirector {
    template <typename Builder>
    static std::unique_ptr<IPNetworkDevice> constructDevice(Builder& builder) {
        builder.createNewDevice();
        builder.setDeviceName();
        builder.setDeviceNumber();
        return builder.take();
    }
};

}  // namespace

IPSettingsMonitor::IPSettingsMonitor(AnyCallbackMonitor& callbackMonitor)
    : m_publisher(nullptr), m_initialised(false), m_callbackMonitor(callbackMonitor) {
    WiredDeviceBuilder builder;
    std::unique_ptr<IPNetworkDevice> wired = NetworkDeviceDirector::constructDevice(builder);
    if (wired) m_devices.push_back(std::move(wired));
}

IPSettingsMonitor::~IPSettingsMonitor() {
    // A device still started loses this monitor's call-back first: the porting layer's thread must
    // not call a monitor that is gone. Then the queued events are dropped with the thread.
    for (std::unique_ptr<IPNetworkDevice>& d : m_devices) d->stopDevice(ipEventCallback);
    m_callbackMonitor.stop();
    m_devices.clear();
}

bool IPSettingsMonitor::init(IPSettingsPublisher& publisher) {
    m_publisher = &publisher;
    if (m_initialised || !m_mutex.initialise()) return false;
    for (std::unique_ptr<IPNetworkDevice>& d : m_devices) {
        if (!d->initialize()) return false;
    }
    m_initialised = true;
    return true;
}

IPNetworkDevice* IPSettingsMonitor::device(IPDevice number) const {
    for (const std::unique_ptr<IPNetworkDevice>& d : m_devices) {
        if (d->getNumber() == number) return d.get();
    }
    return nullptr;
}

IPNetworkWiFiDevice* IPSettingsMonitor::wifiDevice(IPDevice number) const {
    return dynamic_cast<IPNetworkWiFiDevice*>(device(number));
}

void IPSettingsMonitor::linkStatusChangedEvent(WifiDeviceType type, WiFiLinkStatus status) {
    if (!m_initialised || (type != WIFI_DEVICE && type != WIFI_DIRECT_DEVICE)) return;
    ZidadMutexLock hold(m_mutex);
    // WiFi is device 1, WiFi Direct device 2.
    IPNetworkWiFiDevice* d = wifiDevice(type == WIFI_DEVICE ? 1 : 2);
    if (d != nullptr) d->setLinkStatus(status == WIFI_LINK_UP);
}

void IPSettingsMonitor::dongleUnplugged() { linkStatusChangedEvent(WIFI_DEVICE, WIFI_LINK_DOWN); }

bool IPSettingsMonitor::startDevice(IPDevice number) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return d != nullptr && d->startDevice(ipEventCallback, static_cast<AnyZazIPEventListener*>(this));
}

bool IPSettingsMonitor::ipStatic(const IPParams& params) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(params.device);
    return d != nullptr && d->ipStatic(params);
}

bool IPSettingsMonitor::ipDynamic(IPDevice number) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return d != nullptr && d->ipDynamic();
}

bool IPSettingsMonitor::ipDynamic(IPDevice number, const IPParams& params) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return d != nullptr && d->ipDynamic(params);
}

bool IPSettingsMonitor::ipDisable(IPDevice number) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return d != nullptr && d->ipDisable();
}

bool IPSettingsMonitor::stopDevice(IPDevice number) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return d != nullptr && d->stopDevice(ipEventCallback);
}

bool IPSettingsMonitor::isDeviceAlive(IPDevice number) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return d != nullptr && d->isDeviceAlive();
}

const IPParams* IPSettingsMonitor::getIPSettings(IPDevice number) const {
    if (m_devices.empty()) return nullptr;
    if (!m_initialised) return m_devices.front()->getIPSettings();
    ZidadMutexLock hold(m_mutex);
    IPNetworkDevice* d = device(number);
    return (d != nullptr ? d : m_devices.front().get())->getIPSettings();
}

int IPSettingsMonitor::getNumberOfDevices() const { return static_cast<int>(m_devices.size()); }

bool IPSettingsMonitor::getMACAddress(IPDevice number, quolt::String& out) const {
    IPNetworkDevice* d = device(number);
    if (d == nullptr) {
        out.clear();
        return false;
    }
    return d->getMACAddress(out);
}

IPNetworkDevice* IPSettingsMonitor::getDevice(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const std::unique_ptr<IPNetworkDevice>& d : m_devices) {
        if (d->getName().compare(name) == 0) return d.get();
    }
    return nullptr;
}

bool IPSettingsMonitor::setConfiguration(const IPRequest& request) {
    if (device(request.params.device) == nullptr) return false;
    switch (request.type) {
    case IPRequest::DYNAMIC: return ipDynamic(request.params.device);
    case IPRequest::STATIC: return ipStatic(request.params);
    case IPRequest::DISABLE: return ipDisable(request.params.device);
    default: return true;
    }
}

void IPSettingsMonitor::ipEventCallback(void* user, const ZAZ_IPParams* params) {
    if (user == nullptr || params == nullptr) return;
    static_cast<AnyZazIPEventListener*>(user)->ipEventHandler(*params);
}

void IPSettingsMonitor::ipEventHandler(const ZAZ_IPParams& params) {
    ZAZ_IPParams* copy = new (std::nothrow) ZAZ_IPParams(params);
    if (copy == nullptr) return;
    ZIDAD_Message message;
    message.word[0] = 0;
    message.word[1] = reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this));
    message.word[2] = reinterpret_cast<uintptr_t>(copy);
    if (!m_callbackMonitor.signalCallback(message)) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("an IP event of %.16s was dropped: the call-back queue is full\n", params.interfaceName));
        delete copy;
    }
}

void IPSettingsMonitor::handleCallback(const ZIDAD_Message& message) {
    ZAZ_IPParams* copy = reinterpret_cast<ZAZ_IPParams*>(message.word[2]);
    if (copy == nullptr) return;
    copy->interfaceName[ZAZ_IP_NAME_SIZE - 1] = 0;
    bool taken = false;
    IPParams settings;
    if (m_initialised) {
        ZidadMutexLock hold(m_mutex);
        if (IPNetworkDevice* d = getDevice(copy->interfaceName)) {
            d->setIPSettings(*copy);
            settings = *d->getIPSettings();
            taken = true;
        }
    }
    if (taken) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("published device %u: %s\n", settings.device, settings.described().c_str()));
        // Told outside the monitor's mutex, so that a listener may ask the monitor for settings.
        if (m_publisher != nullptr) m_publisher->ipSettingsUpdated(settings);
    }
    delete copy;
}
