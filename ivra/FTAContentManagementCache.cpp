/*
 * Remembers which networks, transport streams and services carry content management flags and
 * answers lookups from the most specific level down. Each NIT or SDT entry passes through store()
 * under m_recordMutex, and the observer is then called under the separate m_observerMutex. Event
 * flags are not kept: a now/next update is only forwarded, and findEvent() asks the EIT cache each
 * time. Tables arrive once initialise() has registered with the hubs.
 */
#include "ivra/FTAContentManagementCache.h"

#include "ivra/AnyFTAContentManagementCacheObserver.h"
#include "ivra/publishers/AnyNowNextUpdatePublisher.h"
#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnySDTBATHub.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/FTAContentManagementDescriptor.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/EITEventRecord.h"

#include <algorithm>

namespace {

// An invalid list and a list without the tag give the same default Descriptor, so callers need no
// separate case for either.
Descriptor firstFta(const DescriptorList& list) {
    if (!list.isValid()) return Descriptor();
    DescriptorList::const_iterator it = list.find(FTAContentManagementDescriptor::TAG);
    return it == list.end() ? Descriptor() : it->descriptor();
}

// The record matching pred: updated, erased or appended by the descriptor; true when anything
// changed.
template <typename Record, typename Match, typename Make>
bool store(std::vector<Record>& records, Match match, Make make, const Descriptor& descriptor) {
    FTAContentManagementData data;
    // Converted before the search because the result picks the branch: a record is overwritten or
    // erased when found, and appended only when there is data.
    bool given = FTAContentManagementCache::ftaDescriptorToData(descriptor, data);
    auto it = std::find_if(records.begin(), records.end(), match);
    if (it != records.end()) {
        if (given) {
            it->updateData(data);
        } else {
            records.erase(it);
        }
        // Overwriting counts as a change even when the new flags equal the old ones; the values
        // are not compared, so a repeated descriptor notifies the observer again.
        return true;
    }
    if (!given) return false;
    records.push_back(make(data));
    return true;
}

// Copies the data of the first record matching the predicate; false when none does.
template <typename Record, typename Match>
bool findRecord(const std::vector<Record>& records, Match match, FTAContentManagementData& data) {
    auto it = std::find_if(records.begin(), records.end(), match);
    if (it == records.end()) return false;
    // The caller's data is written only on a match, so a failed lookup leaves it as it was and the
    // next level can be tried with the same object.
    data = it->data();
    return true;
}

}  // namespace

FTAContentManagementCache::FTAContentManagementCache(AnyNITHub& nitHub, AnySDTBATHub& sdtHub, AnyEITCache& eitCache,
                                                     AnyNowNextUpdatePublisher& nowNext, unsigned tuner)
    : m_nitHub(nitHub), m_sdtHub(sdtHub), m_eitCache(eitCache), m_nowNext(nowNext), m_observer(nullptr), m_tuner(tuner), m_registered(false) {}

FTAContentManagementCache::~FTAContentManagementCache() {
    // Without a completed initialise() there is nothing to deregister.
    if (!m_registered) return;
    m_nitHub.deregisterFromUpdates(*this);
    // The cast picks the SDTClient base among the several bases; it must name the same one as the
    // registration in initialise().
    m_sdtHub.deregisterFromUpdates(static_cast<SDTClient&>(*this));
    m_nowNext.deregisterListener(this);
}

bool FTAContentManagementCache::initialise() {
    m_nitHub.registerForUpdates(*this);
    m_sdtHub.registerForUpdates(static_cast<SDTClient&>(*this));
    m_nowNext.registerListener(this);
    m_registered = true;
    return true;
}

bool FTAContentManagementCache::ftaDescriptorToData(const Descriptor& descriptor, FTAContentManagementData& data) {
    // The null test comes first, so length and tag are read only from a real descriptor. On false,
    // data is left untouched.
    if (descriptor.isNull() || descriptor.length() == 0 || descriptor.tag() != FTAContentManagementDescriptor::TAG) return false;
    FTAContentManagementDescriptor fta(descriptor);
    data.setDoNotScramble(fta.doNotScramble());
    data.setControlRemoteAccessOverInternet(fta.controlRemoteAccessOverInternet());
    data.setDoNotApplyRevocation(fta.doNotApplyRevocation());
    return true;
}

template <typename F>
void FTAContentManagementCache::notify(F f) {
    // The mutex stays held during the callback, so detach() cannot return while the observer is
    // still being called. In turn, a callback must not call attach() or detach(), since std::mutex
    // is not recursive.
    std::lock_guard<std::mutex> lock(m_observerMutex);
    if (m_observer != nullptr) f(*m_observer);
}

void FTAContentManagementCache::storeNetworkFTADescriptor(unsigned networkId, const Descriptor& descriptor) {
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        changed = store(
            m_networks, [&](const FTAContentManagementCacheNetwork& r) { return r.networkId() == networkId; },
            [&](const FTAContentManagementData& d) { return FTAContentManagementCacheNetwork(networkId, d); }, descriptor);
    }
    if (changed) notify([&](AnyFTAContentManagementCacheObserver& o) { o.networkCacheChanged(networkId); });
}

void FTAContentManagementCache::storeTransportStreamFTADescriptor(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId,
                                                                  const Descriptor& descriptor) {
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        // The record is found by all three ids together, so the same stream listed by two networks
        // has two records.
        changed = store(
            m_transportStreams,
            [&](const FTAContentManagementCacheTransportStream& r) { return r.matches(networkId, originalNetworkId, transportStreamId); },
            [&](const FTAContentManagementData& d) {
                return FTAContentManagementCacheTransportStream(networkId, originalNetworkId, transportStreamId, d);
            },
            descriptor);
    }
    if (changed) {
        notify([&](AnyFTAContentManagementCacheObserver& o) { o.transportStreamCacheChanged(networkId, originalNetworkId, transportStreamId); });
    }
}

void FTAContentManagementCache::storeServiceFTADescriptor(unsigned serviceId, const Descriptor& descriptor) {
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        changed = store(
            m_services, [&](const FTAContentManagementCacheService& r) { return r.serviceId() == serviceId; },
            [&](const FTAContentManagementData& d) { return FTAContentManagementCacheService(serviceId, d); }, descriptor);
    }
    if (changed) notify([&](AnyFTAContentManagementCacheObserver& o) { o.serviceCacheChanged(serviceId); });
}

void FTAContentManagementCache::update(const CountedPointerOfNIT& nit, bool fresh) {
    if (!fresh || nit.isNull()) return;
    const NIT& table = *nit.get();
    unsigned networkId = table.networkId();
    // Stored even when the table has no such descriptor, because that is how an older record of
    // this network gets erased.
    storeNetworkFTADescriptor(networkId, table.descriptor(FTAContentManagementDescriptor::TAG, 0));
    // Only streams listed in this table are touched; records of other streams stay as they are.
    for (NITSubtableConstIterator it = table.begin(); it != table.end(); ++it) {
        storeTransportStreamFTADescriptor(networkId, it.originalNetworkId(), it.transportStreamId(), firstFta(it.descriptors()));
    }
}

void FTAContentManagementCache::update(const CountedPointerOfSDT& sdt, bool fresh) {
    if (!fresh || sdt.isNull()) return;
    const SDT& table = *sdt.get();
    // The table's network and stream ids play no part here, so the last fresh table to list a
    // service id decides its record.
    for (SDTSubtableConstIterator it = table.begin(); it != table.end(); ++it) storeServiceFTADescriptor(it.id(), firstFta(it.descriptors()));
}

void FTAContentManagementCache::nowNextUpdated(int serviceHandle, IVRAEventType) {
    // Nothing is stored for events; the observer gets the handle and fetches the flags itself
    // through findFTAContentManagementData().
    notify([&](AnyFTAContentManagementCacheObserver& o) { o.eventCacheChanged(serviceHandle); });
}

void FTAContentManagementCache::attach(AnyFTAContentManagementCacheObserver* observer) {
    std::lock_guard<std::mutex> lock(m_observerMutex);
    // The first observer keeps the place: a second attach is ignored until the first one has
    // detached.
    if (m_observer == nullptr) m_observer = observer;
}

void FTAContentManagementCache::detach(AnyFTAContentManagementCacheObserver* observer) {
    std::lock_guard<std::mutex> lock(m_observerMutex);
    // Only the attached observer can clear the pointer; a detach from another one has no effect.
    if (m_observer == observer) m_observer = nullptr;
}

bool FTAContentManagementCache::findEvent(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, FTAContentManagementData& data) {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    EITEventRecord present;
    // With no event to read, or an event without the descriptor, the result is false and the
    // search moves on to the service.
    if (!m_eitCache.queryPresentFollowing(originalNetworkId, transportStreamId, serviceId, present, 0)) return false;
    return ftaDescriptorToData(firstFta(present.descriptors().list()), data);
}

bool FTAContentManagementCache::findService(unsigned serviceId, FTAContentManagementData& data) {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return findRecord(m_services, [&](const FTAContentManagementCacheService& r) { return r.serviceId() == serviceId; }, data);
}

bool FTAContentManagementCache::findTransportStream(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId,
                                                    FTAContentManagementData& data) {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return findRecord(
        m_transportStreams,
        [&](const FTAContentManagementCacheTransportStream& r) { return r.matches(networkId, originalNetworkId, transportStreamId); }, data);
}

bool FTAContentManagementCache::findNetwork(unsigned networkId, FTAContentManagementData& data) {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return findRecord(m_networks, [&](const FTAContentManagementCacheNetwork& r) { return r.networkId() == networkId; }, data);
}

bool FTAContentManagementCache::findFTAContentManagementData(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId,
                                                             unsigned serviceId, FTAContentManagementData& data) {
    // The first level with data wins whole; flags of different levels are never merged. For
    // example, if the event has no descriptor but the service has a record, the service's three
    // flags are returned and stream and network are not consulted. Each lookup locks m_recordMutex
    // for itself, so a table may arrive between two of them.
    return findEvent(originalNetworkId, transportStreamId, serviceId, data) || findService(serviceId, data) ||
           findTransportStream(networkId, originalNetworkId, transportStreamId, data) || findNetwork(networkId, data);
}
