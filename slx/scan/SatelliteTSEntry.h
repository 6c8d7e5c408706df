// SatelliteTSEntry: one transponder of the network that the satellite fast scan takes from the
// NIT, with the services the NIT lists for it (SatelliteServiceInfoEntry) and how many of them an
// SDT has described so far.
#ifndef SLX_SCAN_SATELLITETSENTRY_H
#define SLX_SCAN_SATELLITETSENTRY_H

#include "slx/scan/NITTransportStreamEntry.h"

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

class SatelliteTSEntry : public NITTransportStreamEntry<SatelliteServiceInfoEntry> {
public:
    SatelliteTSEntry(const TransportStreamAddress& address, unsigned tsid, unsigned onid)
        : NITTransportStreamEntry<SatelliteServiceInfoEntry>(address, tsid, onid) {}

    using NITTransportStreamEntry<SatelliteServiceInfoEntry>::getService;
    // The first entry whose three ids match; false when none.
    bool getService(unsigned serviceId, unsigned originalNetworkId, unsigned transportStreamId, SatelliteServiceInfoEntry& out) const;
};

#endif
