/*
 * Finds a satellite's orbital position by choosing one NIT from the hub and then the delivery
 * descriptor of its best matching transport stream. The service list supplies the ids to match;
 * without them the first usable NIT and entry serve.
 */
#include "slx/scan/SatellitePositionExtractor.h"

#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/NITSubtableConstIterator.h"

namespace {

// Lies above the 16-bit range of the ids, so an unknown id matches nothing in a table.
const unsigned NONE = 0x1FFFF;
const unsigned NIT_ACTUAL = 0x40;

}  // namespace

bool SatellitePositionExtractor::extractPosition(const TransportStreamAddress& address, int& position) const {
    unsigned networkId = NONE, onid = NONE, tsid = NONE;
    int channel = -1;
    if (m_serviceList.lookupChannel(address, channel) && !m_serviceList.lookupChannel(channel, networkId, onid, tsid)) {
        networkId = onid = tsid = NONE;
    }
    ArrayOfNITEntry entries;
    m_nitHub.getNITs(entries);
    const NIT* chosen = nullptr;
    for (const NITEntry& e : entries) {
        if (e.nit().isNull() || !e.isFresh() || e.nit()->address().tid() != NIT_ACTUAL) continue;
        if (e.nit()->networkId() == networkId) {
            chosen = e.nit().get();
            break;
        }
        // A fallback only: the search goes on, since a later NIT may match the network.
        if (chosen == nullptr) chosen = e.nit().get();
    }
    if (chosen == nullptr) return false;

    // Starts below 0 so that an entry matching neither id, with score 0, still counts.
    int bestScore = -1;
    Descriptor best;
    for (NITSubtableConstIterator it = chosen->begin(); it != chosen->end(); ++it) {
        Descriptor delivery = it.satelliteDeliveryDescriptor();
        if (delivery.isNull()) continue;
        int score = (onid != NONE && it.originalNetworkId() == onid ? 2 : 0) + (tsid != NONE && it.transportStreamId() == tsid ? 1 : 0);
        if (score > bestScore) {
            bestScore = score;
            best = delivery;
        }
    }
    if (bestScore < 0) return false;
    SatelliteDeliveryDescriptor satellite(best);
    const int tenths = static_cast<int>(satellite.orbitalPosition());
    position = satellite.orbitalPositionEast() != 0 ? tenths : -tenths;
    return true;
}
