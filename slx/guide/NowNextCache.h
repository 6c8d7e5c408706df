// NowNextCache: the control task's door to the present and following events. While caching is
// on it is a client of the EIT hub for present/following sections (mask 3): it records which
// kinds it has seen (1 actual, 2 other; never cleared) and tells the registered queue of every
// service whose present (type 0) or following (type 1) event changed. Its queries turn a service
// handle into the service's ids through the service list, take the SDT of the service's
// multiplex for the broadcaster's preferred names, and ask the EIT cache.
//
// Threads: update runs on the EIT hub thread under the hub mutex; the queries on the caller's
// (the control task's, under the task mutex). The queries take no lock of the cache's own (the
// service list, the SDT hub and the EIT cache guard themselves), so the hub thread never waits
// for a query in progress. Notices never wait for room in the queue (EventNoticeSender keeps and
// merges the refused ones), and enableCaching registers and deregisters with the hub outside any
// lock of the cache.
#ifndef SLX_NOWNEXTCACHE_H
#define SLX_NOWNEXTCACHE_H

#include "slx/guide/EITCacheDoor.h"
#include "utilities/UString.h"

class MessageQueue;
class ServiceEvent;

class NowNextCache : public EITCacheDoor {
public:
    NowNextCache(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList);
    ~NowNextCache() override;

    // The queue notices go to (null: none).
    void registerForUpdates(MessageQueue* queue);

    bool getEvent(int handle, unsigned eventId, ServiceEvent& event);
    // True when the present or the following event was found.
    bool getNowNext(int handle, ServiceEvent& present, ServiceEvent& following);
    bool queryCurrentEventServiceName(int handle, UString& name);
    bool queryCurrentEventServiceShortName(int handle, UString& name);
    // The present or following event's genre (content byte high, user byte low) when its id is
    // eventId; 0 otherwise.
    int getEventGenre(int handle, int eventId);

    void update(const RawEITSection& section, const EITEventTimeRange& changed) override;

private:
    bool currentEventServiceName(int handle, UString& name, bool shortName);
};

#endif
