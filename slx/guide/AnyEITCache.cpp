#include "slx/guide/AnyEITCache.h"

#include "slx/guide/ServiceEventList.h"
#include "slx/guide/ServiceIdentifier.h"

namespace {

// The records as one array of events that the list takes over; whether there were any.
bool fill(ServiceEventList& out, const AnyEITCache::EventRecords& records, const ServiceIdentifier& service, CountryCode country,
          const SDT* sdt, const ArrayOfLanguageCode& languages) {
    ServiceEvent* events = records.empty() ? nullptr : new ServiceEvent[records.size()];
    for (unsigned i = 0; i < records.size(); ++i) events[i] = ServiceEvent(service, records[i], country, sdt, languages);
    out.setEventList(events, static_cast<unsigned>(records.size()));
    return !records.empty();
}

}  // namespace

bool AnyEITCache::queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, ServiceEvent& out, const SDT* sdt, unsigned which) {
    EITEventRecord record;
    if (!queryPresentFollowing(onid, tsid, sid, record, which) || record.state() == EVENT_NOT_WANTED) return false;
    out = ServiceEvent(ServiceIdentifier(onid, tsid, sid, 0), record, eventCountry(), sdt, eventLanguages());
    return true;
}

bool AnyEITCache::queryPresentFollowingForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, ServiceEvent& out,
                                             const SDT* sdt) {
    EITEventRecord record;
    if (!queryPresentFollowingForId(onid, tsid, sid, eventId, record)) return false;
    out = ServiceEvent(ServiceIdentifier(onid, tsid, sid, 0), record, eventCountry(), sdt, eventLanguages());
    return true;
}

bool AnyEITCache::queryScheduleForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, ServiceEvent& out, const SDT* sdt) {
    EITEventRecord record;
    if (!queryScheduleForId(onid, tsid, sid, eventId, record)) return false;
    out = ServiceEvent(ServiceIdentifier(onid, tsid, sid, 0), record, eventCountry(), sdt, eventLanguages());
    return true;
}

bool AnyEITCache::querySchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds, ServiceEventList& out,
                                const SDT* sdt) {
    EventRecords records;
    if (!querySchedule(onid, tsid, sid, start, seconds, records)) return false;
    return fill(out, records, ServiceIdentifier(onid, tsid, sid, 0), eventCountry(), sdt, eventLanguages());
}

bool AnyEITCache::queryScheduleForGenre(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                        ServiceEventList& out, GenreCode genre, const SDT* sdt, unsigned eitType) {
    EventRecords records;
    bool any = queryScheduleForGenre(onid, tsid, sid, start, seconds, records, genre, eitType);
    if (any) fill(out, records, ServiceIdentifier(onid, tsid, sid, 0), eventCountry(), sdt, eventLanguages());
    return any;
}

bool AnyEITCache::queryNowNextFromSchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                           ServiceEventList& out, const SDT* sdt) {
    EventRecords records;
    if (!queryNowNextFromSchedule(onid, tsid, sid, start, seconds, records)) return false;
    return fill(out, records, ServiceIdentifier(onid, tsid, sid, 0), eventCountry(), sdt, eventLanguages());
}
