// NITTransportStreamEntry: one transport stream a NIT names, as a service finder keeps it while the
// SDTs describe its services: the address to report the services for, the stream's ids, the
// services the NIT lists (Entry: a service id, type, channel numbers, visibility and whether it has
// been reported) and how many of them have been reported. The ordinary finder's TSEntry and the
// satellite fast scan's SatelliteTSEntry are this with their own kind of service entry.
#ifndef SLX_SCAN_NITTRANSPORTSTREAMENTRY_H
#define SLX_SCAN_NITTRANSPORTSTREAMENTRY_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/Service.h"

#include <vector>

template <class Entry>
class NITTransportStreamEntry {
public:
    NITTransportStreamEntry(const TransportStreamAddress& address, unsigned tsid, unsigned onid)
        : m_address(address), m_tsid(tsid), m_onid(onid), m_completeCount(0) {}

    const TransportStreamAddress& address() const { return m_address; }
    unsigned transportStreamId() const { return m_tsid; }
    unsigned originalNetworkId() const { return m_onid; }
    const std::vector<Entry>& services() const { return m_services; }

    void addService(const Entry& entry) { m_services.push_back(entry); }
    // Copies the first entry of the service id; false when none.
    bool getService(unsigned serviceId, Entry& out) const {
        for (const Entry& e : m_services) {
            if (e.serviceId == serviceId) {
                out = e;
                return true;
            }
        }
        return false;
    }
    // These change the first entry of the id; nothing when there is none.
    void updateService(unsigned serviceId, int lcn, bool visible) {
        if (Entry* e = find(serviceId)) {
            e->logicalChannelNumber = lcn;
            e->visible = visible;
        }
    }
    void updateServiceType(unsigned serviceId, ServiceType type) {
        if (Entry* e = find(serviceId)) e->serviceType = type;
    }
    void updateServiceHDSimulcastLCN(unsigned serviceId, int hdLcn, bool hdVisible) {
        if (Entry* e = find(serviceId)) {
            e->hdSimulcastLogicalChannelNumber = hdLcn;
            e->hdSimulcastVisible = hdVisible;
        }
    }
    // The first entry of the id not yet complete becomes complete and is counted.
    void markServiceComplete(unsigned serviceId) {
        for (Entry& e : m_services) {
            if (e.serviceId == serviceId && !e.complete) {
                e.complete = true;
                ++m_completeCount;
                return;
            }
        }
    }
    // True also for a transport stream without entries.
    bool allServicesComplete() const { return m_completeCount == m_services.size(); }
    // Appends copies of the entries not yet complete, in order.
    void getIncompleteServiceEntries(std::vector<Entry>& out) const {
        for (const Entry& e : m_services) {
            if (!e.complete) out.push_back(e);
        }
    }

private:
    Entry* find(unsigned serviceId) {
        for (Entry& e : m_services) {
            if (e.serviceId == serviceId) return &e;
        }
        return nullptr;
    }

    TransportStreamAddress m_address;
    unsigned m_tsid;
    unsigned m_onid;
    std::vector<Entry> m_services;
    size_t m_completeCount;
};

#endif
