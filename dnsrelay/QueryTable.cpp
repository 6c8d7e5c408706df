#include "dnsrelay/QueryTable.h"

#include <unistd.h>

QueryTable::QueryTable() {
    for (Entry& entry : m_entries) {
        entry = Entry();
        entry.socket = -1;
    }
}

QueryTable::~QueryTable() { clear(); }

void QueryTable::clear() {
    for (Entry& entry : m_entries) release(&entry);
}

void QueryTable::release(Entry* entry) {
    entry->used = 0;
    if (entry->socket >= 0) close(entry->socket);
    entry->socket = -1;
}

bool QueryTable::freeWhenExpired(Entry* entry, int64_t now) {
    int64_t age = now - entry->time;
    if (entry->used && (age > kLifetimeSeconds || age < -kLifetimeSeconds)) release(entry);
    return !entry->used;
}

void QueryTable::expire(int64_t now) {
    for (Entry& entry : m_entries) freeWhenExpired(&entry, now);
}

QueryTable::Recorded QueryTable::record(uint16_t clientId, uint32_t clientAddress, uint16_t clientPort, int64_t now,
                                        Entry** entry) {
    Entry* free = nullptr;
    Entry* oldestOfClient = nullptr;
    int ofClient = 0;
    for (Entry& candidate : m_entries) {
        if (freeWhenExpired(&candidate, now)) {
            if (free == nullptr) free = &candidate;
            continue;
        }
        if (candidate.clientAddress != clientAddress || candidate.clientPort != clientPort) continue;
        if (candidate.clientId == clientId) {
            candidate.time = now;
            *entry = &candidate;
            return Recorded::Repeated;
        }
        ++ofClient;
        if (oldestOfClient == nullptr || candidate.time < oldestOfClient->time) oldestOfClient = &candidate;
    }
    if (ofClient >= kPerClient) {
        release(oldestOfClient);
        free = oldestOfClient;
    }
    if (free == nullptr) return Recorded::Full;
    free->clientId = clientId;
    free->relayId = 0;
    free->clientAddress = clientAddress;
    free->serverAddress = 0;
    free->clientPort = clientPort;
    free->time = now;
    free->used = 1;
    free->socket = -1;
    free->question.length = 0;
    *entry = free;
    return Recorded::New;
}

void QueryTable::assignRelayId(Entry* entry, QueryIdSource& ids) {
    // At most 255 of the 65,536 ids are taken: a few draws find a free one.
    for (;;) {
        uint16_t candidate = ids.next();
        bool taken = false;
        for (const Entry& other : m_entries) {
            if (&other != entry && other.used && other.relayId == candidate) {
                taken = true;
                break;
            }
        }
        if (!taken) {
            entry->relayId = candidate;
            return;
        }
    }
}
