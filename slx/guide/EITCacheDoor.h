// EITCacheDoor: what the control task's two doors to the programme guide (NowNextCache and
// ScheduleCache) share: the EIT cache behind the hub, the SDT hub and the service list their queries
// go through, the notices for the registered queue, the caching switch that registers the door with
// the EIT hub for its event mask, the cache mutex and the bits of which EIT kinds have been seen.
//
// Threads: enableCaching registers and deregisters with the hub outside any lock of the door, so
// the hub thread (hub mutex, then door mutex) never waits for a caller that waits for the hub. A
// door's destructor switches caching off itself, before its update can no longer run.
#ifndef SLX_EITCACHEDOOR_H
#define SLX_EITCACHEDOOR_H

#include "slx/guide/EITHub.h"
#include "slx/guide/EventNoticeSender.h"
#include "slx/tables/SDT.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class AnyEITCache;
class AnySDTCache;
class ServiceList;
struct DIRU_DVBService;

class EITCacheDoor : public EITHub::Client {
public:
    // Makes the mutex; caching stays off.
    bool initialise();
    void enableCaching(bool on);
    bool isCaching() const { return m_caching.load(); }
    // The kinds of EIT seen so far (bits are never cleared).
    int queryAvailability() const { return m_availability.load(); }

    // Sends the notices kept for want of room (the control task after taking a message).
    void flushNotices() { m_notices.flush(); }
    unsigned pendingNotices() const { return m_notices.pendingNotices(); }

protected:
    // eventMask: the EIT hub's kinds this door registers for.
    EITCacheDoor(EITHub& hub, const AnySDTCache& sdtHub, const ServiceList& serviceList, EITHub::EventMask eventMask);

    // The service's ids and the SDT of its multiplex (null when the hub has none); false when the
    // service list does not know the handle.
    bool lookupService(int handle, DIRU_DVBService& dvb, CountedPointerOfSDT& sdt) const;
    void markAvailable(int bits) { m_availability.fetch_or(bits); }

    AnyEITCache& m_cache;
    EITHub& m_hub;
    const AnySDTCache& m_sdtHub;
    const ServiceList& m_serviceList;
    EventNoticeSender m_notices;
    ZidadMutex m_mutex;

private:
    EITCacheDoor(const EITCacheDoor&) = delete;
    EITCacheDoor& operator=(const EITCacheDoor&) = delete;

    const EITHub::EventMask m_eventMask;
    std::atomic<bool> m_caching;
    std::atomic<int> m_availability;
};

#endif
