#include "slx/av/ResourceArbitrator.h"

#include "slx/av/AnyResourceClient.h"
#include "slx/av/AnyResourceManager.h"

ResourceArbitrator::ResourceArbitrator() : m_managers(), m_managerCount(0) {
    for (ClientRecord& record : m_clients) resetRecord(record, nullptr);
}

void ResourceArbitrator::resetRecord(ClientRecord& record, AnyResourceClient* client) {
    record.suspended = true;
    record.previousSuspended = false;
    record.client = client;
    for (Counts& counts : record.counts) counts = Counts{0, 0};
}

void ResourceArbitrator::registerManager(AnyResourceManager& manager) {
    if (m_managerCount >= MAX_MANAGERS) return;
    m_managers[m_managerCount++] = &manager;
}

void ResourceArbitrator::deregisterManager(AnyResourceManager& manager) {
    unsigned index = 0;
    if (!queryManagerIndex(manager, index)) return;
    for (unsigned m = index; m + 1 < m_managerCount; ++m) m_managers[m] = m_managers[m + 1];
    m_managers[--m_managerCount] = nullptr;
    for (ClientRecord& record : m_clients) {
        if (record.client == nullptr) continue;
        for (unsigned m = index; m + 1 < MAX_MANAGERS; ++m) record.counts[m] = record.counts[m + 1];
        record.counts[MAX_MANAGERS - 1] = Counts{0, 0};
    }
}

bool ResourceArbitrator::queryManagerIndex(const AnyResourceManager& manager, unsigned& index) const {
    for (unsigned m = 0; m < m_managerCount; ++m) {
        if (m_managers[m] == &manager) {
            index = m;
            return true;
        }
    }
    return false;
}

bool ResourceArbitrator::hasRequests(const ClientRecord& record) const {
    for (const Counts& counts : record.counts) {
        if (counts.committed != 0 || counts.pending != 0) return true;
    }
    return false;
}

void ResourceArbitrator::registerResourceClient(AnyResourceClient& client) {
    unsigned level = client.priority();
    if (level >= LEVELS) return;
    ClientRecord& record = m_clients[level];
    if (record.client == &client) return;
    if (record.client != nullptr && hasRequests(record)) return;
    resetRecord(record, &client);
}

void ResourceArbitrator::deregisterResourceClient(AnyResourceClient& client) {
    unsigned level = client.priority();
    if (level < LEVELS && m_clients[level].client == &client) m_clients[level].client = nullptr;
}

bool ResourceArbitrator::registeredAtLevel(const AnyResourceClient& client, unsigned& level) const {
    level = client.priority();
    return level < LEVELS && m_clients[level].client == &client;
}

bool ResourceArbitrator::isRegistered(const AnyResourceClient& client) const {
    unsigned level = 0;
    return registeredAtLevel(client, level);
}

void ResourceArbitrator::addResourceRequest(AnyResourceClient& client, AnyResourceManager& manager) {
    unsigned level = 0, index = 0;
    if (!registeredAtLevel(client, level)) registerResourceClient(client);
    if (!registeredAtLevel(client, level) || !queryManagerIndex(manager, index)) return;
    ++m_clients[level].counts[index].pending;
}

void ResourceArbitrator::removeResourceRequest(AnyResourceClient& client, AnyResourceManager& manager) {
    unsigned level = 0, index = 0;
    if (!registeredAtLevel(client, level) || !queryManagerIndex(manager, index)) return;
    Counts& counts = m_clients[level].counts[index];
    if (counts.pending > 0) {
        --counts.pending;
    } else if (counts.committed > 0) {
        --counts.committed;
    }
}

void ResourceArbitrator::processRequests(AnyResourceClient& client) {
    unsigned level = 0;
    if (!registeredAtLevel(client, level)) return;
    for (unsigned m = 0; m < m_managerCount; ++m) {
        Counts& counts = m_clients[level].counts[m];
        counts.committed += counts.pending;
        counts.pending = 0;
    }
    precalculateNewClientLifecycleState();
    suspendClientsAndRemoveDevices();
    resetUnusedResources();
    assignDevicesAndResumeClients();
}

// A level fits when it has requests and each manager it asks of has room for them beside the
// requests of the more important active levels.
bool ResourceArbitrator::fits(unsigned level) const {
    bool any = false;
    for (unsigned m = 0; m < m_managerCount; ++m) {
        unsigned own = m_clients[level].counts[m].committed;
        if (own == 0) continue;
        any = true;
        unsigned total = own;
        for (unsigned above = 0; above < level; ++above) {
            if (!m_clients[above].suspended) total += m_clients[above].counts[m].committed;
        }
        if (total > m_managers[m]->capacity()) return false;
    }
    return any;
}

void ResourceArbitrator::precalculateNewClientLifecycleState() {
    for (unsigned level = 0; level < LEVELS; ++level) {
        ClientRecord& record = m_clients[level];
        if (record.client == nullptr) continue;
        record.previousSuspended = record.suspended;
        record.suspended = !fits(level);
    }
}

void ResourceArbitrator::suspendClientsAndRemoveDevices() {
    for (ClientRecord& record : m_clients) {
        if (record.client == nullptr || !record.suspended) continue;
        if (!record.previousSuspended) record.client->suspend();
        for (unsigned m = 0; m < m_managerCount; ++m) m_managers[m]->removeDevicesFromClient(*record.client);
    }
}

void ResourceArbitrator::resetUnusedResources() {
    for (unsigned m = 0; m < m_managerCount; ++m) {
        unsigned used = 0;
        for (const ClientRecord& record : m_clients) {
            if (!record.suspended) used += record.counts[m].committed;
        }
        if (used < m_managers[m]->capacity()) m_managers[m]->resetUnusedDevices();
    }
}

void ResourceArbitrator::assignDevicesAndResumeClients() {
    for (ClientRecord& record : m_clients) {
        if (record.client == nullptr || record.suspended) continue;
        for (unsigned m = 0; m < m_managerCount; ++m) {
            if (record.counts[m].committed > 0) m_managers[m]->assignDevicesToClient(*record.client, record.counts[m].committed);
        }
        if (record.previousSuspended) record.client->resume();
    }
}

bool ResourceArbitrator::isSuspended(const AnyResourceClient& client) const {
    unsigned level = client.priority();
    return level >= LEVELS || m_clients[level].suspended;
}

unsigned ResourceArbitrator::committedRequests(unsigned level, unsigned managerIndex) const {
    return level < LEVELS && managerIndex < MAX_MANAGERS ? m_clients[level].counts[managerIndex].committed : 0;
}

unsigned ResourceArbitrator::pendingRequests(unsigned level, unsigned managerIndex) const {
    return level < LEVELS && managerIndex < MAX_MANAGERS ? m_clients[level].counts[managerIndex].pending : 0;
}
