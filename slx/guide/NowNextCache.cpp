/*
 * Answers questions about a service's current and next event and reports changes to them. Queries
 * resolve the handle to a service and its SDT, then read the shared EIT cache; no event is stored
 * here. In the other direction, the hub calls update with a section, whose ids are mapped back to
 * handles and sent as notices to the registered queue. The mutex covers only that mapping.
 */
#include "slx/guide/NowNextCache.h"

#include "slx/acquisition/EventUpdateMessage.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/BasicArrays.h"

#include <vector>

NowNextCache::NowNextCache(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList)
    : EITCacheDoor(hub, sdtHub, serviceList, EITHub::PF_ACTUAL | EITHub::PF_OTHER) {}

// Caching is turned off here, not left to the base class, because update is an override: once this
// destructor has finished, a call from the hub would no longer reach it.
NowNextCache::~NowNextCache() { enableCaching(false); }

void NowNextCache::registerForUpdates(MessageQueue* queue) { m_notices.setQueue(queue); }

bool NowNextCache::getEvent(int handle, unsigned eventId, ServiceEvent& event) {
    DIRU_DVBService dvb;
    CountedPointerOfSDT sdt;
    if (!lookupService(handle, dvb, sdt)) return false;
    return m_cache.queryPresentFollowingForId(dvb.originalNetworkId, dvb.transportStreamId, dvb.serviceId, eventId, event, sdt.get());
}

bool NowNextCache::getNowNext(int handle, ServiceEvent& present, ServiceEvent& following) {
    DIRU_DVBService dvb;
    CountedPointerOfSDT sdt;
    if (!lookupService(handle, dvb, sdt)) return false;
    bool gotPresent = m_cache.queryPresentFollowing(dvb.originalNetworkId, dvb.transportStreamId, dvb.serviceId, present, sdt.get(), 0);
    // Both queries run whatever the first one gives, so a service with only a following event
    // still gets that one filled in.
    bool gotFollowing =
        m_cache.queryPresentFollowing(dvb.originalNetworkId, dvb.transportStreamId, dvb.serviceId, following, sdt.get(), 1);
    return gotPresent || gotFollowing;
}

bool NowNextCache::currentEventServiceName(int handle, UString& name, bool shortName) {
    ServiceEvent present, following;
    // This also succeeds when only the following event is known, so the name is tested again below
    // and an empty one counts as failure.
    if (!getNowNext(handle, present, following)) return false;
    name = shortName ? present.shortServiceName() : present.serviceName();
    return !name.empty();
}

bool NowNextCache::queryCurrentEventServiceName(int handle, UString& name) { return currentEventServiceName(handle, name, false); }

bool NowNextCache::queryCurrentEventServiceShortName(int handle, UString& name) { return currentEventServiceName(handle, name, true); }

int NowNextCache::getEventGenre(int handle, int eventId) {
    DIRU_DVBService dvb;
    // The genre does not depend on broadcaster names, so the service list is enough and no SDT is
    // fetched.
    if (!m_serviceList.lookupServiceInformation(handle, dvb)) return 0;
    for (unsigned which = 0; which < 2; ++which) {
        EITEventRecord record;
        if (m_cache.queryPresentFollowing(dvb.originalNetworkId, dvb.transportStreamId, dvb.serviceId, record, which) &&
            static_cast<int>(record.eventId()) == eventId) {
            return static_cast<int>(record.descriptors().genre());
        }
    }
    return 0;
}

void NowNextCache::update(const RawEITSection& section, const EITEventTimeRange&) {
    // Recorded before the queue test, so that availability is known even when nobody has
    // registered for notices.
    markAvailable(section.isActual() ? 1 : 2);
    if (!m_notices.hasQueue()) return;
    DIRU_DVBService dvb;
    dvb.networkId = -1;
    dvb.originalNetworkId = static_cast<int>(section.originalNetworkId());
    dvb.transportStreamId = static_cast<int>(section.transportStreamId());
    dvb.serviceId = static_cast<int>(section.serviceId());
    ArrayOfInt found;
    {
        // The lock ends with the lookup, so notices are sent without holding the mutex.
        ZidadMutexLock lock(m_mutex);
        m_serviceList.lookup(dvb, found, false);
    }
    std::vector<int> handles(found.begin(), found.end());
    // For these tables the segment number is the section number: section 0 holds the present event
    // and section 1 the following one.
    m_notices.notify(handles, section.segmentNumber() == 0 ? EventUpdateMessage::NOW : EventUpdateMessage::NEXT);
}
