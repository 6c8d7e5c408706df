// ScheduleCache: the control task's door to the schedule events. While caching is on it is a
// client of the EIT hub for schedule sections (mask 12): it records which kinds it has seen (4
// actual, 8 other; never cleared) and, when a queue is registered, tells it of every service of
// interest (empty: all) whose schedule changed inside the update window (type 2). Its queries
// run as NowNextCache's: service list, SDT of the multiplex, EIT cache.
//
// Threads and locks as NowNextCache's: notices never wait for room in the queue, the hub is never
// called under the cache mutex, and the queries do not take it (it guards only the window and
// the services of interest), so the hub thread never waits for a query in progress.
#ifndef SLX_SCHEDULECACHE_H
#define SLX_SCHEDULECACHE_H

#include "slx/core/GenreCode.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EventNoticeSender.h"
#include "utilities/DateTime.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <utility>
#include <vector>

class AnyEITCache;
class AnySDTCache;
class ArrayOfInt;
class MessageQueue;
class ServiceEvent;
class ServiceEventList;
class ServiceList;

class ScheduleCache : public EITHub::Client {
public:
    ScheduleCache(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList);
    ~ScheduleCache() override;

    bool initialise();
    void enableCaching(bool on);
    bool isCaching() const { return m_caching.load(); }

    // The services of interest become the known handles' (original network, service) pairs; with
    // no handles, or at least one known, the queue and the window start .. start + duration are
    // stored (the cleared window when the end would pass 2^32 s). Only unknown handles: queue
    // and window stay, and every service is of interest.
    void registerForUpdates(MessageQueue* queue, const DateTime& start, unsigned duration, const ArrayOfInt& handles);
    // Unsets the queue (whichever is given) and empties the services of interest.
    void unregisterForUpdates(MessageQueue* queue);

    bool getEvents(const DateTime& start, unsigned duration, int handle, ServiceEventList& events);
    bool getNowNextEvents(const DateTime& start, unsigned duration, int handle, ServiceEventList& events);
    bool getEventsForGenre(const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
                           unsigned eitType);
    bool getEvent(int handle, unsigned eventId, ServiceEvent& event);
    bool isRequiredService(unsigned onid, unsigned sid);
    int queryAvailability() const { return m_availability.load(); }

    void update(const RawEITSection& section, const EITEventTimeRange& changed) override;

    void flushNotices() { m_notices.flush(); }
    unsigned pendingNotices() const { return m_notices.pendingNotices(); }
    EITEventTimeRange updateWindow();

private:
    ScheduleCache(const ScheduleCache&) = delete;
    ScheduleCache& operator=(const ScheduleCache&) = delete;

    enum Query { SCHEDULE, NOW_NEXT, GENRE };
    bool query(Query kind, const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
               unsigned eitType);
    bool isRequiredServiceLocked(unsigned onid, unsigned sid) const;

    AnyEITCache& m_cache;
    EITHub& m_hub;
    const AnySDTCache& m_sdtHub;
    const ServiceList& m_serviceList;
    EventNoticeSender m_notices;
    std::atomic<bool> m_caching;
    ZidadMutex m_mutex;  // guards the window and the services of interest
    EITEventTimeRange m_window;
    std::vector<std::pair<unsigned, unsigned>> m_services;
    std::atomic<int> m_availability;
};

#endif
