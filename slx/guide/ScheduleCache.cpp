/*
 * Serves schedule queries by service handle and sends notices when events in a chosen time window
 * change. The public queries share one path, which resolves the handle and picks the matching EIT
 * cache call. Registration stores a service filter, a window and a queue under the mutex; update,
 * called with a section and the time range that changed, tests them under the same mutex and then
 * notifies outside it.
 */
#include "slx/guide/ScheduleCache.h"

#include "slx/acquisition/EventUpdateMessage.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/BasicArrays.h"

ScheduleCache::ScheduleCache(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList)
    : EITCacheDoor(hub, sdtHub, serviceList, EITHub::SCHEDULE_ACTUAL | EITHub::SCHEDULE_OTHER) {}

// Turned off while this object's update can still be called, before its filter and window are
// destroyed.
ScheduleCache::~ScheduleCache() { enableCaching(false); }

void ScheduleCache::registerForUpdates(MessageQueue* queue, const DateTime& start, unsigned duration, const ArrayOfInt& handles) {
    ZidadMutexLock lock(m_mutex);
    m_services.clear();
    bool anyKnown = false;
    for (int handle : handles) {
        DIRU_DVBService dvb;
        if (!m_serviceList.lookupServiceInformation(handle, dvb)) continue;
        // The transport stream id is left out, so a service keeps matching if it moves to another
        // multiplex.
        m_services.emplace_back(static_cast<unsigned>(dvb.originalNetworkId), static_cast<unsigned>(dvb.serviceId));
        anyKnown = true;
    }
    if (!handles.empty() && !anyKnown) return;
    // Added in 64 bits so that an end beyond the 32-bit clock is seen instead of wrapping:
    // 0xFFFFFF00 + 0x200 is 0x100000100, which takes the first branch.
    unsigned long long end = static_cast<unsigned long long>(start.cTime32()) + duration;
    if (end > 0xFFFFFFFFull) {
        m_window.clear();
    } else {
        m_window = EITEventTimeRange(start, duration);
    }
    m_notices.setQueue(queue);
}

// The argument is ignored: whichever queue is registered is dropped, along with the service
// filter. The window stays, but has no effect on notices without a queue.
void ScheduleCache::unregisterForUpdates(MessageQueue*) {
    ZidadMutexLock lock(m_mutex);
    m_notices.setQueue(nullptr);
    m_services.clear();
}

EITEventTimeRange ScheduleCache::updateWindow() {
    ZidadMutexLock lock(m_mutex);
    // Returns a copy made under the lock, so the caller never sees a half-written window.
    return m_window;
}

bool ScheduleCache::query(Query kind, const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
                          unsigned eitType) {
    DIRU_DVBService dvb;
    CountedPointerOfSDT sdt;
    // An unknown handle fails here, before the EIT cache is asked.
    if (!lookupService(handle, dvb, sdt)) return false;
    unsigned onid = static_cast<unsigned>(dvb.originalNetworkId), tsid = static_cast<unsigned>(dvb.transportStreamId),
             sid = static_cast<unsigned>(dvb.serviceId);
    switch (kind) {
    case NOW_NEXT:
        return m_cache.queryNowNextFromSchedule(onid, tsid, sid, start, duration, events, sdt.get());
    case GENRE:
        return m_cache.queryScheduleForGenre(onid, tsid, sid, start, duration, events, genre, sdt.get(), eitType);
    case SCHEDULE:
    default:
        return m_cache.querySchedule(onid, tsid, sid, start, duration, events, sdt.get());
    }
}

bool ScheduleCache::getEvents(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) {
    // The genre and type are placeholders; the branch for this kind does not read them.
    return query(SCHEDULE, start, duration, handle, events, static_cast<GenreCode>(0), 0);
}

bool ScheduleCache::getNowNextEvents(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) {
    return query(NOW_NEXT, start, duration, handle, events, static_cast<GenreCode>(0), 0);
}

bool ScheduleCache::getEventsForGenre(const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
                                      unsigned eitType) {
    return query(GENRE, start, duration, handle, events, genre, eitType);
}

bool ScheduleCache::getEvent(int handle, unsigned eventId, ServiceEvent& event) {
    DIRU_DVBService dvb;
    CountedPointerOfSDT sdt;
    if (!lookupService(handle, dvb, sdt)) return false;
    // Searches by event id alone, with no time range; the registered window limits notices, not
    // queries.
    return m_cache.queryScheduleForId(dvb.originalNetworkId, dvb.transportStreamId, dvb.serviceId, eventId, event, sdt.get());
}

// The caller must hold the mutex, as the list may be replaced by a registration on another thread.
bool ScheduleCache::isRequiredServiceLocked(unsigned onid, unsigned sid) const {
    // An empty filter means no restriction, which is how registering without handles asks for all
    // services.
    if (m_services.empty()) return true;
    for (const auto& service : m_services) {
        if (service.first == onid && service.second == sid) return true;
    }
    return false;
}

// The variant for callers that do not hold the mutex; update uses the other one because it already
// does.
bool ScheduleCache::isRequiredService(unsigned onid, unsigned sid) {
    ZidadMutexLock lock(m_mutex);
    return isRequiredServiceLocked(onid, sid);
}

void ScheduleCache::update(const RawEITSection& section, const EITEventTimeRange& changed) {
    // Kinds seen are recorded for each section, even one that the filter below drops.
    markAvailable(section.isActual() ? 4 : 8);
    unsigned onid = section.originalNetworkId(), sid = section.serviceId();
    ArrayOfInt found;
    {
        ZidadMutexLock lock(m_mutex);
        // Queue, window and services are tested under one lock, so they belong to the same
        // registration. The service list is searched only for a section that passes all three.
        if (!m_notices.hasQueue() || !changed.intersectsWith(m_window) || !isRequiredServiceLocked(onid, sid)) return;
        m_serviceList.lookup(onid, sid, found, false);
    }
    // Sent after the lock is released, so a registration or query of the window does not wait for
    // the notices.
    m_notices.notify(std::vector<int>(found.begin(), found.end()), EventUpdateMessage::SCHEDULE);
}
