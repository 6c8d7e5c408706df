/*
 * Looks up one transponder's service by all three ids and copies it out; without a match, out
 * keeps its earlier value.
 */
#include "slx/scan/SatelliteTSEntry.h"

bool SatelliteTSEntry::getService(unsigned serviceId, unsigned originalNetworkId, unsigned transportStreamId,
                                  SatelliteServiceInfoEntry& out) const {
    for (const SatelliteServiceInfoEntry& e : services()) {
        if (e.serviceId == serviceId && e.originalNetworkId == originalNetworkId && e.transportStreamId == transportStreamId) {
            out = e;
            return true;
        }
    }
    return false;
}
