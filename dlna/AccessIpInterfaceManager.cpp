#include "dlna/AccessIpInterfaceManager.h"

#include "dlna/DlnaEventManager.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "porting/system/zaz_settings.h"

#include <cstring>

namespace {

uint32_t toNetwork(uint32_t host) { return __builtin_bswap32(host); }

}  // namespace

AccessIpInterfaceManager::AccessIpInterfaceManager(DlnaEventManager* progress, dlnaNetIfCallback_ callback, void* userData,
                                                   AnyIPSettingsPublisher* publisher)
    : m_started(false), m_progress(progress), m_callback(callback), m_userData(userData),
      m_loopback{1, "Loopback", "Loopback Interface", 0xB, {}}, m_loopbackAddress{1, 0, toNetwork(0x7F000001), 8},
      m_lan{2, "LAN", "Local Area Network", 0, {}}, m_lanAddress{2, 0, 0, 0}, m_publisher(publisher), m_registered(false) {}

AccessIpInterfaceManager::~AccessIpInterfaceManager() {
    if (m_registered) m_publisher->deregisterListener(this);
}

bool AccessIpInterfaceManager::initialise() {
    if (ZAZ_GetNodeIdForUUID(m_loopback.mac) != 1) return false;
    std::memcpy(m_lan.mac, m_loopback.mac, sizeof m_lan.mac);
    if (m_publisher != nullptr) m_registered = m_publisher->registerListener(this);
    return true;
}

void AccessIpInterfaceManager::report(int event, void* record) {
    if (m_callback != nullptr) m_callback(event, m_userData, record);
}

void AccessIpInterfaceManager::start() {
    if (m_started) return;
    m_started = true;
    report(DLNA_NETIF_INTERFACE_ADDED, &m_loopback);
    report(DLNA_NETIF_INTERFACE_ADDED, &m_lan);
    report(DLNA_NETIF_ADDRESS_ADDED, &m_loopbackAddress);
    if ((m_lan.flags & 1) != 0) report(DLNA_NETIF_ADDRESS_ADDED, &m_lanAddress);
}

void AccessIpInterfaceManager::ipSettingsUpdated(const IPParams& params) {
    if (m_progress != nullptr) m_progress->progress_lock();
    update(params);
    if (m_progress != nullptr) m_progress->progress_unlock();
}

int AccessIpInterfaceManager::getNetmaskLength(uint32_t netmask) {
    if (netmask == 0) return -1;
    int lowest = __builtin_ctz(netmask);
    return 32 - lowest;
}

void AccessIpInterfaceManager::update(const IPParams& params) {
    bool connected = (params.status & 1) != 0;
    // The settings' addresses hold the first octet in the lowest byte: network order here.
    int length = getNetmaskLength(toNetwork(params.subnetMask));
    bool up;
    uint32_t address;
    uint8_t prefix;
    if (connected && length != -1) {
        up = true;
        address = params.ipAddress;
        prefix = static_cast<uint8_t>(length);
    } else if (connected) {
        up = false;
        address = 0;
        prefix = 0;
    } else {
        up = false;
        address = params.ipAddress;
        prefix = 0;
    }
    bool wasUp = (m_lan.flags & 1) != 0;
    if (up == wasUp && address == m_lanAddress.address && prefix == m_lanAddress.prefixLength) return;
    if (m_started && wasUp) report(DLNA_NETIF_ADDRESS_REMOVED, &m_lanAddress);
    if (up != wasUp) {
        if (m_started) report(DLNA_NETIF_INTERFACE_REMOVED, &m_lan);
        m_lan.flags = up ? (m_lan.flags | 3) : (m_lan.flags & ~3);
        if (m_started) report(DLNA_NETIF_INTERFACE_ADDED, &m_lan);
    }
    m_lanAddress.address = address;
    m_lanAddress.prefixLength = prefix;
    if (m_started && up) report(DLNA_NETIF_ADDRESS_ADDED, &m_lanAddress);
}
