// The control task's programme guide operations: the event cache switch and its steering, the
// update filters, the schedule queries, and the links from one event to others (CRIDs and HD
// alternatives). Events are stored and decoded in the guide: the EIT hub, the now/next and
// schedule caches and the EIT cache.
#include "ivra/IVRAControlTask.h"

#include "booking_system/CridLocationProvider.h"
#include "ivra/AnyDvbLocatorReader.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/guide/AnyEITCacheController.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/Guidance.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The first three values are matched against a linkage descriptor's type and a target's id type.
// LCN_BITS is a mask that keeps values 0 to 1023.
enum : unsigned { EVENT_LINKAGE = 0x0D, EXTENDED_EVENT_LINKAGE = 0x0E, USER_DEFINED_TARGET = 3, LCN_BITS = 0x3FF };

const char CRID_SCHEME[] = "crid://";
const char DVB_SCHEME[] = "dvb://";

// A UString may carry a null character array, and building a std::string from a null pointer is
// undefined, so null is turned into an empty string here. Callers then need only one test,
// empty().
std::string textOf(const UString& s) { return s.charArray() != nullptr ? std::string(s.charArray()) : std::string(); }

std::string lowerCase(std::string s) {
    // tolower is defined only for unsigned char values and EOF. Without the inner cast, a byte
    // above 0x7F would arrive as a negative number where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Replaces the list's whole content rather than adding to it, so a caller that wants to keep
// earlier events must put them in the vector first. The new array is handed to the list and not
// freed here. The callers in this file return early rather than pass an empty vector.
void replaceEvents(ServiceEventList& list, const std::vector<ServiceEvent>& events) {
    ServiceEvent* array = new (quolt::neverFail) ServiceEvent[events.size()];
    for (size_t i = 0; i < events.size(); ++i) array[i] = events[i];
    list.setEventList(array, static_cast<unsigned>(events.size()));
}

// A CRID without its scheme is relative to the authority (it begins with "/").
std::string fullCrid(const std::string& authority, const std::string& crid) {
    return crid.compare(0, std::strlen(CRID_SCHEME), CRID_SCHEME) == 0 ? crid : CRID_SCHEME + authority + crid;
}

}  // namespace

// The services' default CRID authorities as the guide's CRID helper asks for them.
class IVRAControlTask::AuthoritySource : public AnyCridAuthoritySource {
public:
    // Keeps a reference to the task, so the source must not outlive it; removeGuide takes it out
    // of the look-up and deletes it.
    explicit AuthoritySource(const IVRAControlTask& task) : m_task(task) {}
    bool getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId) override {
        return m_task.queryServiceDefaultAuthority(originalNetworkId, serviceId, authority);
    }
    // Control tasks may end in any order (a test's second receiver, a restart): the look-up
    // hands over to another live task's, never to one that has ended.
    void install() { CridAuthority::add(this); }
    void remove() { CridAuthority::remove(this); }

private:
    const IVRAControlTask& m_task;
};

// Pairs with removeGuide. The now/next cache is registered here for the task's whole guide
// lifetime, whereas the schedule cache is registered only when setScheduleUpdateFilter is called.
void IVRAControlTask::installGuide() {
    if (m_collaborators.nowNextCache != nullptr) m_collaborators.nowNextCache->registerForUpdates(&m_queue);
    m_authoritySource = new (quolt::neverFail) AuthoritySource(*this);
    m_authoritySource->install();
}

// Both caches are detached from m_queue, so neither keeps a pointer to it. The authority source is
// taken out of the look-up before it is deleted, since the look-up would otherwise hold a dangling
// pointer. Clearing the member makes a repeated call skip that part.
void IVRAControlTask::removeGuide() {
    if (m_collaborators.nowNextCache != nullptr) m_collaborators.nowNextCache->registerForUpdates(nullptr);
    if (m_collaborators.scheduleCache != nullptr) m_collaborators.scheduleCache->unregisterForUpdates(&m_queue);
    if (m_authoritySource != nullptr) m_authoritySource->remove();
    delete m_authoritySource;
    m_authoritySource = nullptr;
}

// The depth is getLast's return value; the message pointer it fills in is only there to satisfy
// the call and is dropped.
unsigned IVRAControlTask::queueDepth() {
    AnyMessage* oldest = nullptr;
    return m_queue.getLast(oldest);
}

void IVRAControlTask::flushEventNotices() {
    if (m_collaborators.nowNextCache != nullptr) m_collaborators.nowNextCache->flushNotices();
    if (m_collaborators.scheduleCache != nullptr) m_collaborators.scheduleCache->flushNotices();
}

// ---- event cache control ----

bool IVRAControlTask::enableEventCache(const EventCacheSettings& settings) {
    // Settings apply only on the change from off to on: while the cache is enabled the call
    // returns false before applySettings is reached, so new settings need disableEventCache first.
    // If the controller is absent or refuses the settings, no cache is switched on and the flag
    // stays false.
    AnyEITCacheController* controller = m_collaborators.eitCacheController;
    if (m_eventCacheEnabled.load() || controller == nullptr || !controller->applySettings(settings)) return false;
    if (m_collaborators.nowNextCache != nullptr) m_collaborators.nowNextCache->enableCaching(true);
    if (!settings.nowNextOnly && m_collaborators.scheduleCache != nullptr) m_collaborators.scheduleCache->enableCaching(true);
    m_eventCacheEnabled.store(true);
    return true;
}

bool IVRAControlTask::disableEventCache() {
    // The exchange reads and clears the flag in one step, so of two threads disabling at once only
    // one goes on to the work below.
    if (!m_eventCacheEnabled.exchange(false)) return false;
    if (m_collaborators.nowNextCache != nullptr) m_collaborators.nowNextCache->enableCaching(false);
    // Switched off whatever the settings were, because nowNextOnly is not remembered from
    // enableEventCache.
    if (m_collaborators.scheduleCache != nullptr) m_collaborators.scheduleCache->enableCaching(false);
    EITHub* hub = m_setTop.eitHub();
    // By now the flag is cleared and both caches are off, so false here means only that there was
    // no hub whose cache could be cleared.
    if (hub == nullptr) return false;
    hub->clearCache();
    return true;
}

void IVRAControlTask::setEventServices(const ArrayOfInt& handles) {
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->setUserServices(handles);
}

void IVRAControlTask::setEventWindow(const EventWindow& window) {
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->setUserPrioritisedWindow(window);
}

void IVRAControlTask::clearEventWindow() {
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->clearUserPrioritisedWindow();
}

bool IVRAControlTask::setTunerForEventAcquisition(unsigned tuner) {
    // Tuners count from 0: with two tuners, 0 and 1 are accepted and 2 is refused before anything
    // changes. The hub and the controller are then given the same number. An absent one is skipped
    // and the result is still true.
    if (tuner >= m_numberOfTuners) return false;
    if (EITHub* hub = m_setTop.eitHub()) hub->setFilterBankToUseForSectionAcquisition(static_cast<int>(tuner));
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->setTunerToUse(static_cast<int>(tuner));
    return true;
}

void IVRAControlTask::setEITThreadDelay(int ms) {
    if (EITHub* hub = m_setTop.eitHub()) hub->setEITThreadDelay(ms);
}

// Undone by resumeEitCache. The suspendEITFilters and resumeEITFilters pair uses separate hub
// calls, so each suspend should be matched with the resume of its own pair.
void IVRAControlTask::suspendEitCache() {
    if (EITHub* hub = m_setTop.eitHub()) hub->suspendActivity();
}

void IVRAControlTask::resumeEitCache() {
    if (EITHub* hub = m_setTop.eitHub()) hub->resumeActivity();
}

void IVRAControlTask::suspendEITFilters() {
    if (EITHub* hub = m_setTop.eitHub()) hub->suspendActivityByUI();
}

void IVRAControlTask::resumeEITFilters() {
    if (EITHub* hub = m_setTop.eitHub()) hub->resumeActivityByUI();
}

void IVRAControlTask::clearEitCache() {
    if (EITHub* hub = m_setTop.eitHub()) hub->clearCache();
}

int IVRAControlTask::queryEITAvailability() const {
    int bits = 0;
    // The two answers are merged with OR: 0x1 from now/next and 0x4 from the schedule give 0x5. A
    // bit set by both cannot be traced back to one cache, and with neither cache the result is 0.
    if (m_collaborators.nowNextCache != nullptr) bits |= m_collaborators.nowNextCache->queryAvailability();
    if (m_collaborators.scheduleCache != nullptr) bits |= m_collaborators.scheduleCache->queryAvailability();
    return bits;
}

ArrayOfLanguageCode IVRAControlTask::getEventLanguages() const {
    // The list is returned by value, and the copy is made before the lock is released, so callers
    // such as getGuidance can use it without holding the lock.
    std::lock_guard<std::mutex> lock(m_languagesLock);
    return m_languages;
}

// ---- update filters ----

void IVRAControlTask::setScheduleUpdateFilter(const DateTime& start, unsigned duration, const ArrayOfInt& handles) {
    TaskLock lock(*this);
    // The registration is made under the task's own queue, which is also what
    // cancelScheduleUpdateFilter and removeGuide pass to undo it.
    if (m_collaborators.scheduleCache != nullptr) m_collaborators.scheduleCache->registerForUpdates(&m_queue, start, duration, handles);
}

void IVRAControlTask::cancelScheduleUpdateFilter() {
    if (m_collaborators.scheduleCache != nullptr) m_collaborators.scheduleCache->unregisterForUpdates(&m_queue);
}

// ---- queries ----

bool IVRAControlTask::querySchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) {
    TaskLock lock(*this);
    return m_collaborators.scheduleCache != nullptr && m_collaborators.scheduleCache->getEvents(start, duration, handle, events);
}

bool IVRAControlTask::queryNowNextFromSchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) {
    TaskLock lock(*this);
    return m_collaborators.scheduleCache != nullptr && m_collaborators.scheduleCache->getNowNextEvents(start, duration, handle, events);
}

bool IVRAControlTask::queryScheduleForGenre(const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre,
                                            unsigned eitType) {
    TaskLock lock(*this);
    return m_collaborators.scheduleCache != nullptr &&
           m_collaborators.scheduleCache->getEventsForGenre(start, duration, handle, events, genre, eitType);
}

// Looks up one event by its id on one service, unlike the overload above, which collects the
// events of a time range into a list.
bool IVRAControlTask::querySchedule(int eventId, int handle, ServiceEvent& event) {
    return m_collaborators.scheduleCache != nullptr &&
           m_collaborators.scheduleCache->getEvent(handle, static_cast<unsigned>(eventId), event);
}

bool IVRAControlTask::queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) const {
    TaskLock lock(*this);
    return m_collaborators.nowNextCache != nullptr && m_collaborators.nowNextCache->getNowNext(handle, present, following);
}

int IVRAControlTask::getGenreForEvent(int handle, int eventId) const {
    TaskLock lock(*this);
    // Only the now/next cache is asked, so 0 is also the answer when that cache is absent.
    return m_collaborators.nowNextCache != nullptr ? m_collaborators.nowNextCache->getEventGenre(handle, eventId) : 0;
}

// The order of the chain matters: read fills the ids, the handle look-up needs them, and getEvent
// needs the handle and event id. The first failing step ends it with false, and an event that is
// found but not valid also counts as a failure.
bool IVRAControlTask::scheduledEventOfLocator(const AnyDvbLocatorReader& reader, const std::string& locator, ServiceEvent& event) {
    unsigned onid = 0, tsid = 0, sid = 0, eventId = 0;
    int handle = -1;
    return reader.read(locator.c_str(), onid, tsid, sid, eventId) && getServiceHandleFromDvbService(onid, tsid, sid, handle) &&
           m_collaborators.scheduleCache != nullptr && m_collaborators.scheduleCache->getEvent(handle, eventId, event) && event.valid();
}

// The CRID location provider comes with the recording profile; without it no CRID resolves.
bool IVRAControlTask::queryScheduleProgrammeCrid(const UString& authority, const UString& crid, ServiceEventList& events, UString seriesCrid) {
    // Each pointer is loaded once into a local, so the null check and the later use see the same
    // value even if the member changes meanwhile.
    AnyCridLocationProvider* provider = m_profileLocations.load();
    const AnyDvbLocatorReader* reader = m_profileLocators.load();
    const std::string relative = textOf(crid);
    if (relative.empty() || provider == nullptr || reader == nullptr) return false;
    // Series CRIDs are compared without regard to case, so both sides are lowered. An empty series
    // CRID switches off both the series check and the duplicate check in the loop below.
    const std::string series = lowerCase(textOf(seriesCrid));
    const std::string full = fullCrid(textOf(authority), relative);
    ArrayOfUString locations;
    if (!provider->getLocations(full.c_str(), locations) || locations.size() == 0) return false;
    std::vector<ServiceEvent> all;
    for (unsigned i = 0; i < events.numberOfEvents(); ++i) all.push_back(*events.getEvent(i));
    // Marks where the caller's events end in the vector. The duplicate check looks only below this
    // mark, and the final test uses it to tell whether anything was added.
    const size_t earlier = all.size();
    for (unsigned i = 0; i < locations.size(); ++i) {
        const std::string location = textOf(locations[i]);
        // A "#" location lists several locators, each up to the next comma.
        std::vector<std::string> locators;
        const bool several = !location.empty() && location[0] == '#';
        if (several) {
            for (size_t at = location.find(DVB_SCHEME); at != std::string::npos; at = location.find(DVB_SCHEME, at + 1))
                locators.push_back(location.substr(at, location.find(',', at) - at));
        } else if (location.compare(0, std::strlen(DVB_SCHEME), DVB_SCHEME) == 0) {
            locators.push_back(location);
        }
        for (const std::string& locator : locators) {
            ServiceEvent event;
            // A locator that cannot be resolved is skipped, so one bad entry does not lose the
            // rest.
            if (!scheduledEventOfLocator(*reader, locator, event)) continue;
            if (!series.empty()) {
                ArrayOfUString seriesCrids;
                event.getSeriesCrids(seriesCrids);
                bool carries = false;
                for (unsigned k = 0; k < seriesCrids.size() && !carries; ++k) carries = lowerCase(textOf(seriesCrids[k])) == series;
                if (!carries) continue;
                bool held = false;
                // Event ids are a service's own: the same id on another service is another broadcast.
                for (size_t k = 0; k < earlier && !several && !held; ++k)
                    held = all[k].id() == event.id() && all[k].sid() == event.sid() && all[k].tsid() == event.tsid() && all[k].onid() == event.onid();
                if (held) continue;
            }
            all.push_back(event);
        }
    }
    // Nothing was added, so the caller's list is left as it was passed in.
    if (all.size() == earlier) return false;
    replaceEvents(events, all);
    return true;
}

bool IVRAControlTask::queryScheduleSeriesCrid(const UString& authority, const UString& crid, ServiceEventList& events) {
    AnyCridLocationProvider* provider = m_profileLocations.load();
    const std::string relative = textOf(crid);
    if (relative.empty() || provider == nullptr) return false;
    const std::string full = fullCrid(textOf(authority), relative);
    ArrayOfUString locations;
    if (!provider->getLocations(full.c_str(), locations) || locations.size() == 0) return false;
    for (unsigned i = 0; i < locations.size(); ++i) {
        const std::string location = textOf(locations[i]);
        if (location.compare(0, std::strlen(CRID_SCHEME), CRID_SCHEME) != 0) continue;
        // The location is itself a full CRID, so the authority has no effect. Passing the series
        // CRID keeps only events that carry it and leaves out single-locator repeats of events
        // already in the list. The result is ignored because one programme without events must not
        // stop the others.
        queryScheduleProgrammeCrid(authority, locations[i], events, UString(full.c_str()));
    }
    // The count includes events that were in the list on entry, so true does not prove that this
    // call added any.
    return events.numberOfEvents() > 0;
}

// Each recommendation is a full CRID that may name a programme or a series: both are tried, the
// programme first, and the events found are kept in that order. A broadcast found twice (a
// series' own locator and again as one of its programmes, or two recommendations naming it) is
// listed once, where it was found first.
ServiceEventList* IVRAControlTask::getRecommendations(const ServiceEvent* event) {
    // The result is null when there is nothing to recommend, never an empty list. A list that is
    // returned was allocated here and belongs to the caller, who must delete it.
    if (event == nullptr || !event->valid() || event->numberOfRecommendCrids() == 0) return nullptr;
    ArrayOfUString crids;
    event->getRecommendCrids(crids);
    ServiceEventList* list = new (quolt::neverFail) ServiceEventList();
    for (unsigned i = 0; i < crids.size(); ++i) {
        // With no series CRID given, this call does not look for duplicates, which is why the
        // events are compared again after the loop.
        queryScheduleProgrammeCrid(UString(), crids[i], *list, UString());
        queryScheduleSeriesCrid(UString(), crids[i], *list);
    }
    std::vector<ServiceEvent> once;
    for (unsigned i = 0; i < list->numberOfEvents(); ++i) {
        const ServiceEvent& e = *list->getEvent(i);
        bool seen = false;
        // All four ids must agree, because an event id is unique only within its service.
        for (size_t k = 0; k < once.size() && !seen; ++k)
            seen = once[k].id() == e.id() && once[k].sid() == e.sid() && once[k].tsid() == e.tsid() && once[k].onid() == e.onid();
        if (!seen) once.push_back(e);
    }
    if (once.empty()) {
        delete list;
        return nullptr;
    }
    if (once.size() != list->numberOfEvents()) replaceEvents(*list, once);
    return list;
}

void IVRAControlTask::appendLinkedEvent(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, std::vector<ServiceEvent>& events) {
    int handle = -1;
    if (!getServiceHandleFromDvbService(onid, tsid, sid, handle)) return;
    ServiceEvent target;
    // Now/next is asked first and the schedule only if that fails, so an event known to both is
    // added once. If the service or event is unknown, nothing is appended and the caller goes on
    // with its next target.
    bool found = m_collaborators.nowNextCache != nullptr && m_collaborators.nowNextCache->getEvent(handle, eventId, target);
    if (!found && m_collaborators.scheduleCache != nullptr) found = m_collaborators.scheduleCache->getEvent(handle, eventId, target);
    if (found && target.valid()) events.push_back(target);
}

// Event linkages name the target service by its ids; extended event linkages list targets, each
// by a logical channel number (user-defined target id, low 10 bits) or by the descriptor's own
// service ids. Every target event found in the now/next or the schedule data is listed.
bool IVRAControlTask::queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events) {
    // The targets are gathered in a separate vector, so the caller's list is replaced only when at
    // least one was found and is untouched when the result is false.
    if (event.numberOfEventLinkages() == 0) return false;
    std::vector<ServiceEvent> found;
    for (unsigned i = 0;; ++i) {
        Descriptor d = event.eventLinkage(i);
        // The number of descriptors is not used as a bound; the first null descriptor ends the
        // loop.
        if (d.isNull()) break;
        LinkageDescriptor linkage(d);
        if (linkage.type() == EVENT_LINKAGE) {
            unsigned short tsid = 0, onid = 0, sid = 0, eventId = 0;
            zidad_bool simulcast = 0;
            if (linkage.eventLinkage(tsid, onid, sid, eventId, simulcast)) appendLinkedEvent(onid, tsid, sid, eventId, found);
        } else if (linkage.type() == EXTENDED_EVENT_LINKAGE) {
            ArrayOfExtendedEventInfo targets;
            linkage.extendedEventLinkage(targets);
            for (const ExtendedEventInfo& target : targets) {
                if (target.targetIdType == USER_DEFINED_TARGET) {
                    ServiceList* list = m_setTop.serviceList();
                    AnyTuner* tuner0 = m_setTop.tuner(0);
                    int handle = -1;
                    // The masked number is the channel: 0xFC65 & 0x3FF is 0x65, channel 101. If
                    // the list, tuner 0 or the channel is missing, only this target is skipped.
                    if (list == nullptr || tuner0 == nullptr ||
                        !list->lookupByLcn(*tuner0, static_cast<int>(target.userDefinedId & LCN_BITS), handle, false)) {
                        continue;
                    }
                    DIRU_DVBService dvb;
                    if (!lookupDvbService(handle, dvb)) continue;
                    // The channel's handle is turned into the three service ids because
                    // appendLinkedEvent starts from ids, which lets every kind of target share one
                    // path.
                    appendLinkedEvent(static_cast<unsigned>(dvb.originalNetworkId), static_cast<unsigned>(dvb.transportStreamId),
                                      static_cast<unsigned>(dvb.serviceId), target.targetEventId, found);
                } else {
                    appendLinkedEvent(linkage.originalNetworkId(), linkage.transportStreamId(), linkage.serviceId(), target.targetEventId,
                                      found);
                }
            }
        }
    }
    if (found.empty()) return false;
    replaceEvents(events, found);
    return true;
}

int IVRAControlTask::getServiceHandle(const ServiceEvent& event) {
    int handle = -1;
    // The look-up's result decides, not the handle it may have written, so a failure always gives
    // -1.
    return getServiceHandleFromDvbService(event.onid(), event.tsid(), event.sid(), handle) ? handle : -1;
}

bool IVRAControlTask::getGuidance(const ServiceEvent& event, Guidance& guidance) {
    if (!event.valid()) return false;
    ArrayOfLanguageCode languages = getEventLanguages();
    // The event's own guidance, chosen with the current event languages, wins; the service's
    // general guidance is only the fallback. An invalid event gets neither.
    if (event.getGuidance(guidance, &languages)) return true;
    UString text;
    unsigned char type = 0;
    bool mode = false;
    if (!queryServiceGuidanceInformation(getServiceHandle(event), text, type, mode)) return false;
    return guidance.set(text, type, mode ? 1u : 0u);
}
