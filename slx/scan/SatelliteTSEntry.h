// SatelliteTSEntry: one transponder of the network that the satellite fast scan takes from the
// NIT, with the services the NIT lists for it (SatelliteServiceInfoEntry) and how many of them an
// SDT has described so far.
#ifndef SLX_SCAN_SATELLITETSENTRY_H
#define SLX_SCAN_SATELLITETSENTRY_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/Service.h"

#include <vector>

struct SatelliteServiceInfoEntry {
    SatelliteServiceInfoEntry() : SatelliteServiceInfoEntry(0, 0, 0, 0) {}
    SatelliteServiceInfoEntry(unsigned id, unsigned tsid, unsigned onid, ServiceType type)
        : serviceId(id), transportStreamId(tsid), originalNetworkId(onid), serviceType(type), logicalChannelNumber(-1), visible(true),
          complete(false), hdSimulcastVisible(false), hdSimulcastLogicalChannelNumber(-1) {}
    unsigned serviceId;
    unsigned transportStreamId;
    unsigned originalNetworkId;
    ServiceType serviceType;  // 0: not yet known
    int logicalChannelNumber;  // -1: none
    bool visible;
    bool complete;  // described by an SDT, or reported with default details
    bool hdSimulcastVisible;
    int hdSimulcastLogicalChannelNumber;  // -1: none
};

typedef std::vector<SatelliteServiceInfoEntry> SatelliteServiceInfoEntries;

class SatelliteTSEntry {
public:
    SatelliteTSEntry(const TransportStreamAddress& address, unsigned tsid, unsigned onid)
        : m_address(address), m_tsid(tsid), m_onid(onid), m_completeCount(0) {}

    const TransportStreamAddress& address() const { return m_address; }
    unsigned transportStreamId() const { return m_tsid; }
    unsigned originalNetworkId() const { return m_onid; }
    const SatelliteServiceInfoEntries& services() const { return m_services; }

    void addService(const SatelliteServiceInfoEntry& entry) { m_services.push_back(entry); }
    // The first entry whose three ids match; false when none.
    bool getService(unsigned serviceId, unsigned originalNetworkId, unsigned transportStreamId, SatelliteServiceInfoEntry& out) const;
    // The first entry of the service id; false when none.
    bool getService(unsigned serviceId, SatelliteServiceInfoEntry& out) const;
    // These change the first entry of the id; nothing when there is none.
    void updateService(unsigned serviceId, int lcn, bool visible);
    void updateServiceType(unsigned serviceId, ServiceType type);
    void updateServiceHDSimulcastLCN(unsigned serviceId, int hdLcn, bool hdVisible);
    // The first entry of the id not yet complete becomes complete and is counted.
    void markServiceComplete(unsigned serviceId);
    // True also for a transponder without entries.
    bool allServicesComplete() const { return m_completeCount == m_services.size(); }
    // Appends copies of the entries not yet complete, in order.
    void getIncompleteServiceEntries(SatelliteServiceInfoEntries& out) const;

private:
    SatelliteServiceInfoEntry* find(unsigned serviceId);

    TransportStreamAddress m_address;
    unsigned m_tsid;
    unsigned m_onid;
    SatelliteServiceInfoEntries m_services;
    size_t m_completeCount;
};

#endif
