// AnyEITCache: the store of programme guide events as the EIT hub feeds it and its readers ask
// it. Services are named by original network, transport stream and service id (16 bits each);
// a service outside the complete service window gives false. Event records are copies.
#ifndef SLX_ANYEITCACHE_H
#define SLX_ANYEITCACHE_H

#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/core/CountryIF.h"
#include "slx/core/GenreCode.h"
#include "slx/guide/EITEventRecord.h"
#include "utilities/DateTime.h"

#include <vector>

class AnyEITCacheController;
class RawEITSection;
class SDT;
class ServiceEvent;
class ServiceEventList;

class AnyEITCache {
public:
    typedef std::vector<EITEventRecord> EventRecords;

    // Stores the section's events (EIT hub thread); changed is widened over every event stored;
    // true when any was stored.
    virtual bool update(const RawEITSection& section, EITEventTimeRange& changed, int tuner) = 0;
    virtual void clear() = 0;
    virtual bool queryPresentFollowingForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) = 0;
    // which: 0 present, 1 following.
    virtual bool queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, EITEventRecord& out, unsigned which) = 0;
    virtual bool queryScheduleForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) = 0;
    // The events of the genre among those intersecting the range; true when any event lay in the
    // range, matching or not.
    virtual bool queryScheduleForGenre(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                       EventRecords& out, GenreCode genre, unsigned eitType) = 0;
    // As querySchedule, the range widened by the first event's duration.
    virtual bool queryNowNextFromSchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                          EventRecords& out) = 0;
    // The events intersecting the range, in time order (out is replaced); true when any.
    virtual bool querySchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                               EventRecords& out) = 0;

    // The same queries giving the API's event records (names decoded for the cache's country and
    // event languages; with an SDT, the broadcaster's preferred service names). The record forms
    // above do the finding; a cache may answer these itself.
    virtual bool queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, ServiceEvent& out, const SDT* sdt, unsigned which);
    virtual bool queryPresentFollowingForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, ServiceEvent& out,
                                            const SDT* sdt);
    virtual bool queryScheduleForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, ServiceEvent& out, const SDT* sdt);
    virtual bool querySchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds, ServiceEventList& out,
                               const SDT* sdt);
    virtual bool queryScheduleForGenre(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                       ServiceEventList& out, GenreCode genre, const SDT* sdt, unsigned eitType);
    virtual bool queryNowNextFromSchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                          ServiceEventList& out, const SDT* sdt);
    // The country and event languages the records are made for.
    virtual CountryCode eventCountry() { return 65535; }
    virtual ArrayOfLanguageCode eventLanguages() { return ArrayOfLanguageCode(); }

    virtual AnyEITCacheController& cacheController() = 0;
    virtual void* legacyInterface() = 0;
    virtual unsigned size() = 0;
    virtual ~AnyEITCache() {}
};

#endif
