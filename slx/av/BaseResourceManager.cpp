/*
 * Matches two tables: proxies by client priority level, and devices by the proxy that holds them.
 * A proxy is first recorded and its request counted with the arbitrator; devices reach it later,
 * through assignDevicesToClient. Each hand-over or removal recomputes the front-to-back order and
 * then tells the holders again, in that sequence, because the announcement reads the new order. A
 * removed device is only marked, and is reset by a later resetUnusedDevices if nobody has taken it
 * by then.
 */
#include "slx/av/BaseResourceManager.h"

#include "slx/av/AnyProxy.h"
#include "slx/av/AnyResourceClient.h"
#include "slx/av/ResourceArbitrator.h"

BaseResourceManager::BaseResourceManager(ResourceArbitrator& arbitrator) : m_arbitrator(arbitrator), m_capacity(0) {
    for (ProxyRecord& record : m_proxies) record = ProxyRecord{nullptr, 0, {nullptr, nullptr}};
    for (unsigned d = 0; d < MAX_DEVICES; ++d) m_devices[d] = DeviceRecord{nullptr, nullptr, d, false};
    m_arbitrator.registerManager(*this);
}

BaseResourceManager::~BaseResourceManager() { m_arbitrator.deregisterManager(*this); }

bool BaseResourceManager::initialise(unsigned capacity) {
    if (capacity > MAX_DEVICES) return false;
    if (!m_deviceMutex.initialise()) return false;
    // Set last, so a failed call on a new manager leaves the capacity at 0, with which addProxy
    // refuses every proxy and the device loops do nothing.
    m_capacity = capacity;
    return true;
}

bool BaseResourceManager::addProxy(AnyProxy& proxy, AnyResourceClient& client) {
    unsigned level = client.priority();
    if (level >= LEVELS || !m_deviceMutex.isInitialised()) return false;
    {
        ZidadMutexLock hold(m_deviceMutex);
        ProxyRecord& record = m_proxies[level];
        if (record.client != nullptr && record.client != &client) return false;
        if (record.count >= m_capacity) return false;
        record.client = &client;
        record.proxies[record.count++] = &proxy;
    }
    // Counted only after the proxy is in the table and the mutex is released, so that an
    // assignment that follows can take the mutex and find the proxy.
    m_arbitrator.addResourceRequest(client, *this);
    return true;
}

void BaseResourceManager::removeProxy(AnyProxy& proxy) {
    if (!m_deviceMutex.isInitialised()) return;
    AnyResourceClient* owner = nullptr;
    {
        ZidadMutexLock hold(m_deviceMutex);
        unsigned level = 0, position = 0;
        if (!findIndexOfProxyInProxyState(level, position, proxy)) return;
        // Must come before the record is dropped, or the device would go on naming a forgotten
        // proxy as its holder.
        removeDeviceFromProxy(proxy);
        ProxyRecord& record = m_proxies[level];
        owner = record.client;
        // Closes the gap and keeps the order of adding: with two proxies, removing position 0
        // moves the other from 1 to 0, where it is served first.
        for (unsigned p = position; p + 1 < record.count; ++p) record.proxies[p] = record.proxies[p + 1];
        record.proxies[--record.count] = nullptr;
        // An empty level belongs to nobody, so a different client of the same priority can claim
        // it through addProxy.
        if (record.count == 0) record.client = nullptr;
    }
    if (owner != nullptr) m_arbitrator.removeResourceRequest(*owner, *this);
}

void BaseResourceManager::assignDevicesToClient(AnyResourceClient& client, unsigned count) {
    unsigned level = client.priority();
    if (level >= LEVELS) return;
    {
        ZidadMutexLock hold(m_deviceMutex);
        ProxyRecord& record = m_proxies[level];
        // Proxies are served in the order they were added: a count of 1 with two proxies serves
        // only the first. One that already holds a device keeps it.
        for (unsigned p = 0; p < count && p < record.count; ++p) assignDeviceToProxy(*record.proxies[p], client);
    }
    devicesChanged();
}

void BaseResourceManager::removeDevicesFromClient(AnyResourceClient& client) {
    unsigned level = client.priority();
    if (level >= LEVELS) return;
    {
        ZidadMutexLock hold(m_deviceMutex);
        ProxyRecord& record = m_proxies[level];
        for (unsigned p = 0; p < record.count; ++p) removeDeviceFromProxy(*record.proxies[p]);
    }
    devicesChanged();
}

void BaseResourceManager::resetUnusedDevices() {
    for (unsigned d = 0; d < m_capacity; ++d) {
        if (!m_devices[d].needsReset) continue;
        resetDevice(d);
        m_devices[d].needsReset = false;
    }
}

void BaseResourceManager::assignDeviceToProxy(AnyProxy& proxy, AnyResourceClient& client) {
    unsigned held = 0;
    if (getDeviceIndex(proxy, held)) return;
    for (unsigned d = 0; d < m_capacity; ++d) {
        if (m_devices[d].owner != nullptr) continue;
        m_devices[d].owner = &client;
        m_devices[d].holder = &proxy;
        // Cancels a reset still pending from the previous holder, so resetUnusedDevices does not
        // reset a device that is in use again.
        m_devices[d].needsReset = false;
        break;
    }
    recalculateDeviceOrder();
    announceDevices();
}

void BaseResourceManager::removeDeviceFromProxy(AnyProxy& proxy) {
    unsigned d = 0;
    if (!getDeviceIndex(proxy, d)) return;
    // Called while the record still names the proxy as holder, so getDeviceIndex can still find
    // the device during the call.
    clearProxyDevice(&proxy);
    m_devices[d].owner = nullptr;
    m_devices[d].holder = nullptr;
    m_devices[d].needsReset = true;
    recalculateDeviceOrder();
    announceDevices();
}

// Numbers owned devices by their owner's level, then the free ones. With device 0 owned at level 2
// and device 1 at level 0, device 1 gets order 0 and device 0 gets 1. Devices of one level keep
// index order.
void BaseResourceManager::recalculateDeviceOrder() {
    unsigned next = 0;
    for (unsigned level = 0; level < LEVELS; ++level) {
        for (unsigned d = 0; d < m_capacity; ++d) {
            AnyResourceClient* owner = m_devices[d].owner;
            if (owner != nullptr && owner->priority() == level) m_devices[d].order = next++;
        }
    }
    for (unsigned d = 0; d < m_capacity; ++d) {
        if (m_devices[d].owner == nullptr) m_devices[d].order = next++;
    }
}

// Every holder hears of its device again; with two devices the one the most important client
// holds goes to the front.
void BaseResourceManager::announceDevices() {
    for (unsigned d = 0; d < m_capacity; ++d) {
        if (m_devices[d].holder != nullptr) setProxyDevice(m_devices[d].holder, d);
    }
    if (m_capacity != 2) return;
    for (unsigned d = 0; d < m_capacity; ++d) {
        // With both devices free, device 0 has order 0 and is the one brought forward.
        if (m_devices[d].order == 0) sendDeviceToFront(d);
    }
}

AnyResourceClient* BaseResourceManager::getHighestPriorityClient() const {
    for (const ProxyRecord& record : m_proxies) {
        // The table index is the priority level, so the first match from 0 upwards is the most
        // important client.
        if (record.client != nullptr && !m_arbitrator.isSuspended(*record.client)) return record.client;
    }
    return nullptr;
}

bool BaseResourceManager::isSuspended(const AnyResourceClient& client) const { return m_arbitrator.isSuspended(client); }

AnyResourceClient* BaseResourceManager::getClient(unsigned level) const {
    return level < LEVELS ? m_proxies[level].client : nullptr;
}

unsigned BaseResourceManager::getClientProxyCount(const AnyResourceClient& client) const {
    unsigned level = client.priority();
    // The pointer test matters because another client may occupy this level; the caller then gets
    // 0, not that client's count.
    return level < LEVELS && m_proxies[level].client == &client ? m_proxies[level].count : 0;
}

// Leaves index untouched when it returns false, so callers must test the result before using it.
bool BaseResourceManager::getDeviceIndex(const AnyProxy& proxy, unsigned& index) const {
    for (unsigned d = 0; d < m_capacity; ++d) {
        if (m_devices[d].holder == &proxy) {
            index = d;
            return true;
        }
    }
    return false;
}

bool BaseResourceManager::findIndexOfProxyInProxyState(unsigned& level, unsigned& position, const AnyProxy& proxy) const {
    for (unsigned l = 0; l < LEVELS; ++l) {
        for (unsigned p = 0; p < m_proxies[l].count; ++p) {
            if (m_proxies[l].proxies[p] == &proxy) {
                level = l;
                position = p;
                return true;
            }
        }
    }
    return false;
}
