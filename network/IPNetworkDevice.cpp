#include "network/IPNetworkDevice.h"

#include "utilities/QuoltNetAddress.h"

#include <cstring>

namespace {

// The six addresses of a request, in the order of IPParams, as the porting layer's texts.
void printAddresses(const IPParams& params, unsigned count, ZAZ_IPParams& record) {
    const uint32_t addresses[6] = {params.ipAddress,        params.subnetMask, params.defaultGateway,
                                   params.broadcastAddress, params.dnsServer1, params.dnsServer2};
    char* texts[6] = {record.ipAddress, record.netmask,     record.gateway,
                      record.broadcast, record.nameServer1, record.nameServer2};
    for (unsigned i = 0; i < count; ++i) {
        char text[16] = {};
        quolt_inet_ntoa_r(addresses[i], text);
        strncpy(texts[i], text, ZAZ_IP_ADDRESS_SIZE - 1);
    }
}

uint32_t parsed(const char* text, size_t size) {
    char copy[ZAZ_IP_ADDRESS_SIZE + 1] = {};
    memcpy(copy, text, size < ZAZ_IP_ADDRESS_SIZE ? size : ZAZ_IP_ADDRESS_SIZE);
    unsigned address = 0;
    return quolt_aton(copy, &address) ? address : 0;
}

}  // namespace

IPNetworkDevice::IPNetworkDevice() : m_initialised(false), m_started(false), m_handle(nullptr) {
    m_settings.device = DEVICE_NONE;
    m_settings.configuration = IP_NOT_CONFIGURED;
    m_settings.dynamicParametersMode = DEFAULT_DYNAMIC_PARAMETERS_MODE;
}

bool IPNetworkDevice::initialize() {
    if (m_initialised || !m_mutex.initialise() || m_name.isEmpty() || m_settings.device == DEVICE_NONE) return false;
    m_initialised = true;
    return true;
}

bool IPNetworkDevice::startDevice(ZAZ_IPEventHandler callback, AnyZazIPEventListener* listener) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    ZAZ_IPHandle opened = ZAZ_IPOpen(m_name.charArray(), listener);
    if (opened == nullptr) return false;
    if (ZAZ_IPReg(opened, callback) != 1 || ZAZ_IPBringLinkUp(opened) != 1) return false;
    m_handle = opened;
    m_started = true;
    m_settings.configuration = IP_DISABLED;
    return true;
}

bool IPNetworkDevice::ipStatic(const IPParams& params) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    if (!m_started) return false;
    ZAZ_IPParams record = {};
    printAddresses(params, 6, record);
    if (ZAZ_IPStatic(m_handle, &record) != 1) return false;
    m_settings.configuration = IP_STATIC;
    return true;
}

bool IPNetworkDevice::ipDynamic() {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    if (!m_started || ZAZ_IPDynamic(m_handle) != 1) return false;
    m_settings.configuration = IP_DYNAMIC;
    return true;
}

bool IPNetworkDevice::ipDynamic(const IPParams& params) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    if (!m_started) return false;
    ZAZ_IPParams record = {};
    bool withAddresses = params.dynamicParametersMode == 1;
    if (withAddresses) printAddresses(params, 4, record);
    if (ZAZ_IPDynamicWithParams(m_handle, withAddresses ? &record : nullptr) != 1) return false;
    m_settings.configuration = IP_DYNAMIC;
    m_settings.dynamicParametersMode = params.dynamicParametersMode;
    return true;
}

bool IPNetworkDevice::ipDisable() {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    if (!m_started || ZAZ_IPBringLinkDown(m_handle) != 1) return false;
    m_settings.configuration = IP_DISABLED;
    return true;
}

bool IPNetworkDevice::stopDevice(ZAZ_IPEventHandler callback) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    if (!m_started || ZAZ_IPDereg(m_handle, callback) != 1) return false;
    ZAZ_IPClose(m_handle);
    m_handle = nullptr;
    m_started = false;
    m_settings.configuration = IP_NOT_CONFIGURED;
    return true;
}

bool IPNetworkDevice::isDeviceAlive() {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    return m_started && ZAZ_IPIsDeviceAlive(m_handle) != 0;
}

bool IPNetworkDevice::getMACAddress(quolt::String& out) {
    out.clear();
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    if (!m_started) return false;
    char text[ZAZ_IP_MAC_TEXT_SIZE + 1] = {};
    if (ZAZ_IPGetMACAddress(m_handle, text) != 1 || text[0] == 0) return false;
    out = text;
    return true;
}

void IPNetworkDevice::setIPSettings(const ZAZ_IPParams& record) {
    if (!m_initialised) return;
    ZidadMutexLock hold(m_mutex);
    m_settings.status = record.link == 1 ? 1 : 0;
    switch (record.state) {
    case ZAZ_IP_STATE_DOWN: m_settings.configuration = IP_DISABLED; break;
    case ZAZ_IP_STATE_DHCP: m_settings.configuration = IP_DYNAMIC; break;
    case ZAZ_IP_STATE_STATIC: m_settings.configuration = IP_STATIC; break;
    default: m_settings.configuration = IP_NOT_CONFIGURED; break;
    }
    m_settings.ipAddress = parsed(record.ipAddress, sizeof record.ipAddress);
    m_settings.subnetMask = parsed(record.netmask, sizeof record.netmask);
    m_settings.defaultGateway = parsed(record.gateway, sizeof record.gateway);
    m_settings.broadcastAddress = parsed(record.broadcast, sizeof record.broadcast);
    m_settings.dnsServer1 = parsed(record.nameServer1, sizeof record.nameServer1);
    m_settings.dnsServer2 = parsed(record.nameServer2, sizeof record.nameServer2);
    memcpy(m_settings.interfaceText, record.interfaceName, sizeof m_settings.interfaceText);
    m_settings.interfaceText[sizeof m_settings.interfaceText - 1] = 0;
}

bool IPNetworkWiFiDevice::setLinkStatus(bool up) {
    if (!mutex().isInitialised()) return false;
    ZidadMutexLock hold(mutex());
    if (!started()) return false;
    ZAZ_SetWiFiLinkStatus(handle(), up ? 1 : 0);
    return true;
}
