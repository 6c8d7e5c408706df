/*
 * Removes duplicate services in three passes. The first copies each entry's identity into an array
 * parallel to the list, the second compares pairs and marks the losers through duplicateDelete,
 * and the third removes the marked entries. The list must keep its length and order until the
 * third pass, because list and array are indexed by the same positions.
 */
#include "slx/servicelist/IVRADuplicateServiceRemover.h"

#include "slx/servicelist/AnyDuplicateServiceComparer.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/AnyServiceListControl.h"
#include "slx/servicelist/AnySignalQualityComparator.h"
#include "slx/servicelist/IVRADefaultDuplicateServiceComparer.h"
#include "slx/servicelist/UniqueID.h"

#include <memory>
#include <new>

namespace {

const CountryCode NORWAY = 8;

bool analogue(const UniqueID& id) { return id.networkType == NETWORK_ANALOGUE; }
bool satellite(const UniqueID& id) { return (id.networkType & (NETWORK_DVB_S | NETWORK_DVB_S2)) != 0; }
bool complete(const UniqueID& id) { return id.serviceId != 0 && id.transportStreamId != -1 && id.originalNetworkId != 0; }
bool identified(const UniqueID& id) { return analogue(id) || complete(id); }

}  // namespace

IVRADuplicateServiceRemover::IVRADuplicateServiceRemover(AnyServiceList& list, const AnyServiceListControl& control,
                                                         CountryCode country)
    : m_list(list), m_control(control), m_country(country) {}

void IVRADuplicateServiceRemover::removeByComparer(bool strategy, AnyDuplicateServiceComparer& comparer) {
    removeByComparer(strategy ? DUPLICATE_STRATEGY_1 : DUPLICATE_STRATEGY_0, comparer);
}

void IVRADuplicateServiceRemover::removeByCountry(DuplicateStrategy strategy) {
    IVRADefaultDuplicateServiceComparer comparer(m_country);
    removeByComparer(strategy, comparer);
}

void IVRADuplicateServiceRemover::removeByCountry(bool strategy) {
    removeByCountry(strategy ? DUPLICATE_STRATEGY_1 : DUPLICATE_STRATEGY_0);
}

void IVRADuplicateServiceRemover::removeByComparer(DuplicateStrategy strategy, AnyDuplicateServiceComparer& comparer) {
    const int n = m_list.size();
    if (n <= 0) return;
    std::unique_ptr<ExtendedUniqueID[]> ids(new (std::nothrow) ExtendedUniqueID[static_cast<unsigned>(n)]);
    // Without memory for the identities the list is left unchanged.
    if (!ids) return;
    for (int p = 0; p < n; ++p) {
        ExtendedUniqueID& id = ids[p];
        id.handle = m_list.handle(p);
        // A failed query for any of these three ids stores a value that complete() rejects, so a
        // non-analogue entry is then not examined as j, though it can still be met as k.
        if (!m_control.queryServiceId(id.handle, id.serviceId)) id.serviceId = 0;
        if (!m_control.queryServiceTransportStreamId(id.handle, id.transportStreamId)) id.transportStreamId = -1;
        if (!m_control.queryServiceOriginalNetworkId(id.handle, id.originalNetworkId)) id.originalNetworkId = 0;
        if (!m_control.queryServiceType(id.handle, id.serviceType)) id.serviceType = 0;
        if (!m_control.queryServiceNetworkType(id.handle, id.networkType)) id.networkType = NETWORK_NONE;
        id.numbered = m_list.rsn(p) >= 0;
        id.remove = false;
    }
    const AnySignalQualityComparator& quality = m_control.signalQualityComparator();
    for (int j = 0; j < n; ++j) {
        if (ids[j].remove || !identified(ids[j]) || (ids[j].numbered && strategy == DUPLICATE_STRATEGY_0)) continue;
        // Starts at 0, not j + 1, because an entry skipped as j must still be met as k. With
        // strategy 0, a numbered entry 0 and an unnumbered duplicate at 1, entry 0 is skipped as
        // j; at j = 1 it is met as k and entry 1 is removed.
        for (int k = 0; k < n; ++k) {
            if (k == j || ids[k].remove) continue;
            const ExtendedUniqueID& a = ids[j];
            const ExtendedUniqueID& b = ids[k];
            // Entries with the same handle still reach the comparer, even when both are analogue
            // or satellite.
            if (((analogue(a) && analogue(b)) || (satellite(a) && satellite(b))) && a.handle != b.handle) continue;
            if (!comparer.areIdentical(a, j, b, k)) continue;
            int difference = 0;
            // With strategy 1 and a complete k, a difference of -5 removes k, while 0 removes j.
            bool removeFirst = strategy == DUPLICATE_STRATEGY_2 || !quality.compare(b.handle, a.handle, difference) ||
                               difference >= 0 || !complete(b) || (strategy == DUPLICATE_STRATEGY_0 && b.numbered);
            if (removeFirst) {
                duplicateDelete(j, k, ids.get(), strategy);
                // A removed j must not be paired again; when k goes instead, j stays in the loop
                // and can displace further duplicates.
                break;
            }
            duplicateDelete(k, j, ids.get(), strategy);
        }
    }
    // Runs backwards so that a removal does not shift positions still to be visited: with 2 and 5
    // marked, removing 5 first leaves 2 in place.
    for (int p = n - 1; p >= 0; --p) {
        if (ids[p].remove) m_list.removeIndex(p);
    }
}

void IVRADuplicateServiceRemover::duplicateDelete(int removed, int kept, ExtendedUniqueID* ids, DuplicateStrategy strategy) {
    if (ids[removed].numbered && !ids[kept].numbered) {
        m_list.setRsn(kept, m_list.rsn(removed));
        m_list.setUserData(kept, removed);
        if (strategy != DUPLICATE_STRATEGY_2) m_list.rename(kept, m_list.name(removed));
    }
    ids[removed].remove = true;
    if (m_country != NORWAY) return;
    const int n = m_list.size();
    for (int p = 0; p < n; ++p) {
        if (p == removed) continue;
        if (ids[p].originalNetworkId == ids[removed].originalNetworkId &&
            ids[p].transportStreamId == ids[removed].transportStreamId) {
            m_list.setRsn(p, -3);
        }
    }
}
