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
#include "slx/guide/EITCacheDoor.h"
#include "utilities/DateTime.h"

#include <utility>
#include <vector>

class ArrayOfInt;
class MessageQueue;
class ServiceEvent;
class ServiceEventList;

class ScheduleCache : public EITCacheDoor {
public:
    ScheduleCache(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList);
    ~ScheduleCache() override;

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

    void update(const RawEITSection& section, const EITEventTimeRange& changed) override;

    EITEventTimeRange updateWindow();

private:
    enum Query { SCHEDULE, NOW_NEXT, GENRE };
    bool query(Query kind, const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
               unsigned eitType);
    bool isRequiredServiceLocked(unsigned onid, unsigned sid) const;

    // Guarded by the door's mutex.
    EITEventTimeRange m_window;
    std::vector<std::pair<unsigned, unsigned>> m_services;
};

#endif
