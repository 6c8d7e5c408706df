/*
 * Turns the viewer's wishes about an event (book, cancel, book the series, find another broadcast)
 * into calls on the booking system, which works by CRID. The booking system makes the reminders,
 * so after a booking the code looks its reminder up and passes that to conflict management.
 * Cancelling goes the other way, from event or reminder to the CRID of the booking that holds it.
 * Alternatives come from the location provider as locators, are resolved to scheduled events and
 * pass a filter that counts tuners. The object keeps references to its collaborators, which must
 * outlive it.
 */
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"

#include "app/AnyDvrHelper.h"
#include "app/AppRecordingData.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "booking_system/BookingInfo.h"
#include "booking_system/BookingSystem.h"
#include "booking_system/CridLocationProvider.h"
#include "booking_system/TvaDvbLocator.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/tables/Guidance.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstdlib>

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackdvreventactions", false);

// The booking status of a booking that is gone (kept only until its files are tidied).
const int kBookingDeleted = 4;

// A UString may hold a null pointer, from which a std::string must not be built; it becomes an
// empty string, which callers test with empty().
std::string text(const UString& s) { return s.charArray() != nullptr ? std::string(s.charArray()) : std::string(); }

}  // namespace

// Prefix of the CRIDs bookTimeBased() makes up for recordings that have no programme CRID of their
// own.
const char* const DvrEventActions::OWN_CRID_AUTHORITY = "crid://receiver.quolt.tv/";

// ---- The control API ----

bool EventActionsControlOverInterface::guidanceOf(const ServiceEvent& event, Guidance& guidance) { return m_control.getGuidance(event, guidance); }

// Stops at the first query that fails, so the three ids are to be used only when the answer is
// true.
bool EventActionsControlOverInterface::dvbTriple(int serviceHandle, int& originalNetworkId, int& transportStreamId, int& serviceId) {
    return m_control.queryServiceOriginalNetworkId(serviceHandle, originalNetworkId) &&
           m_control.queryServiceTransportStreamId(serviceHandle, transportStreamId) && m_control.queryServiceId(serviceHandle, serviceId);
}

bool EventActionsControlOverInterface::serviceOf(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& serviceHandle) {
    return m_control.getServiceHandleFromDvbService(originalNetworkId, transportStreamId, serviceId, serviceHandle);
}

// The argument order differs from querySchedule(), which takes the event id first. A found event
// that is not valid counts as not found.
bool EventActionsControlOverInterface::scheduledEvent(int serviceHandle, int eventId, ServiceEvent& event) {
    return m_control.querySchedule(eventId, serviceHandle, event) && event.valid();
}

// ---- The event actions ----

DvrEventActions::DvrEventActions(AnyEventActionsHost& host, IVRAReminderManager& reminders, AnyTunerManager& tuners, AnyEventActionsControl& control,
                                 BookingSystem& bookings, AnyCridLocationProvider& locations, AnyDvrHelper& helper)
    : UIDvrEventActions(host, reminders, tuners), m_control(control), m_bookings(bookings), m_locations(locations), m_helper(helper) {}

std::string DvrEventActions::programmeCridWithoutImi(const ServiceEvent& event) const { return text(event.programCridWithoutImi()); }

void DvrEventActions::populateRecordingData(const ServiceEvent& event, AppRecordingData& data) const {
    if (event.isPartOfSeries()) {
        ArrayOfUString series;
        event.getSeriesCrids(series);
        data.setSeriesCridCount(series.size());
        // Bounded by SERIES_CRIDS as well as by the event, which may carry more series than the
        // recording data has slots for.
        for (unsigned i = 0; i < series.size() && i < AppRecordingData::SERIES_CRIDS; ++i) data.setSeriesCrid(i, text(series[i]));
    }
    data.setProgrammeCrid(text(event.programCrid()));
    // The service is passed as -1 because isSeriesScheduled() goes by CRID alone and ignores it.
    data.setSeriesBooked(isSeriesScheduled(-1, event));
    data.setSplitEvent(event.isSplitEvent());
}

bool DvrEventActions::isEventAlreadyAcquired(int service, const ServiceEvent& event) const {
    // An event that is booked is reported as booked and not as acquired, so this test comes first.
    if (isScheduled(service, event)) return false;
    const std::string crid = programmeCridWithoutImi(event);
    bool acquired = false;
    // True only if the query itself succeeded and said so; a failed query or a missing CRID counts
    // as not acquired, which keeps the event bookable.
    return !crid.empty() && m_bookings.checkContentAcquired(crid.c_str(), acquired) && acquired;
}

// Builds a set of flags. ACTION_BOOK and ACTION_BOOKED exclude each other, and so do the two
// series flags, while the conflict flag comes only with a booked event. A booked episode of a
// booked series that clashes gives ACTION_BOOKED, ACTION_CONFLICT and ACTION_SERIES_BOOKED
// together.
int DvrEventActions::availableActions(int service, const ServiceEvent& event) const {
    // As in the base, the HD simulcasts stay offered without a recording drive.
    const int hd = hasHdAlternatives(event) ? ACTION_HD : 0;
    if (!dvrAvailable()) return hd;
    int actions = hd;
    if (isScheduled(service, event)) {
        actions |= hasConflicts(service, event) ? (ACTION_BOOKED | ACTION_CONFLICT) : ACTION_BOOKED;
    } else if (checkBookOnce(service, event) == CHECK_OK) {
        actions |= ACTION_BOOK;
    }
    if (isSeriesScheduled(service, event)) {
        actions |= ACTION_SERIES_BOOKED;
    } else if (event.isPartOfSeries()) {
        actions |= ACTION_BOOK_SERIES;
    }
    return actions;
}

// Adds one reason for refusal ahead of the base's own checks, so a programme already acquired
// gives CHECK_ACQUIRED whatever the base would say.
int DvrEventActions::checkBookOnce(int service, const ServiceEvent& event) const {
    if (isEventAlreadyAcquired(service, event)) return CHECK_ACQUIRED;
    return UIDvrEventActions::checkBookOnce(service, event);
}

int DvrEventActions::checkBookSeries(int service, const ServiceEvent& event) const {
    if (!dvrAvailable()) return CHECK_NO_DVR;
    if (!event.valid()) return CHECK_INVALID;
    // The limit itself is refused: an event lasting exactly DAY_SECONDS is too long, one second
    // less passes.
    if (event.endTime().cTime32() >= event.startTime().cTime32() + DAY_SECONDS) return CHECK_TOO_LONG;
    if (isSeriesScheduled(service, event)) return CHECK_BOOKED;
    return CHECK_OK;
}

bool DvrEventActions::checkConflicts(int reminderId, bool splitEvent) const {
    IVRAReminder booked;
    // A reminder that is no longer there has nothing to clash with, so the answer is true.
    if (!reminders()->getReminderByUniqueId(reminderId, booked)) return true;
    // Zero means the conflict was not settled in favour of this reminder; bookOnce() then looks
    // again before it gives the booking up.
    if (m_helper.doConflictManagement(booked) == 0) return false;
    if (!splitEvent) return true;
    // The other parts of a split event were booked with it.
    for (int i = 0; i < reminders()->queryTotal(); ++i) {
        IVRAReminder other;
        if (!reminders()->getReminderByIndex(i, other) || other.m_reminderId == reminderId) continue;
        // The answers for the other reminders are not used: the result depends on the booked
        // reminder alone.
        m_helper.doConflictManagement(other);
    }
    return true;
}

// Books first and checks for conflicts afterwards, because the check needs the reminder the
// booking creates. True means that the booking stands after that check.
bool DvrEventActions::bookOnce(int service, const ServiceEvent& event, bool userFlag, bool exactInstance) const {
    const std::string crid = programmeCridWithoutImi(event);
    // The booking system knows a booking by its CRID, so an event without one cannot be booked
    // this way.
    if (crid.empty()) return false;
    // Unless this very broadcast is asked for, a programme the location provider knows is booked
    // without a locator: the booking system picks its broadcast.
    std::string locator = text(event.dvbLocation());
    if (!exactInstance) {
        ArrayOfUString locations;
        // The provider is asked with the full CRID, while the booking itself is made under the one
        // without its IMI.
        const std::string full = text(event.programCrid());
        if (m_locations.getLocations(full.c_str(), locations) && locations.size() > 0) locator.clear();
    }
    Guidance guidance;
    // The result is not checked: an event without guidance is still booked.
    m_control.guidanceOf(event, guidance);
    BookingResult result = BOOKING_NOT_BOOKED;
    m_bookings.makeBooking(crid.c_str(), text(event.name()).c_str(), text(event.description()).c_str(), guidance, 1, false, SHOW_PROGRAMME, true,
                           MAX_MISSED_SECONDS, locator.c_str(), result, userFlag ? 1u : 0u, &event);
    int id = -1;
    // The booking system's word is not enough: the conflict check below works on a reminder id, so
    // a reminder for this event must be found too.
    const bool booked = result == BOOKING_BOOKED && getScheduledReminderId(service, event, id);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("book %s once (locator \"%s\"): %s, reminder %d\n", crid.c_str(), locator.c_str(), booked ? "booked" : "not booked",
                              id));
    if (!booked) return false;
    // The conflict dialog answers as for a booking still to be made: this one is made already and
    // stands when its reminder is still there and no longer conflicts (the viewer made room).
    // Left in conflict, or taken out in the dialog, it goes again.
    if (!checkConflicts(id, event.isSplitEvent()) && (!getScheduledReminderId(service, event, id) || hasConflicts(service, event))) {
        // Cancelled under the same CRID the booking was made with.
        const bool cancelled = cancelBooking(crid);
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("book %s once: refused for its conflicts, %s\n", crid.c_str(), cancelled ? "cancelled" : "kept"));
        return false;
    }
    return true;
}

// An event can belong to several series; each series CRID is booked on its own.
bool DvrEventActions::bookSeries(int service, const ServiceEvent& event, bool userFlag) const {
    ArrayOfUString series;
    event.getSeriesCrids(series);
    bool booked = false;
    for (unsigned i = 0; i < series.size(); ++i) {
        const std::string crid = text(series[i]);
        int status = 0;
        // Skips a series whose booking exists with a status other than 0. A failed query or a
        // status of 0 lets the booking go ahead.
        if (crid.empty() || (m_bookings.checkBooking(crid.c_str(), status) && status != 0)) continue;
        BookingResult result = BOOKING_NOT_BOOKED;
        m_bookings.makeBooking(crid.c_str(), text(event.name()).c_str(), text(event.description()).c_str(), Guidance(), 1, false, SHOW_SERIES, true,
                               MAX_MISSED_SECONDS, "", result, userFlag ? 1u : 0u, &event);
        trace_output(&s_tracer, 3, 1, 0, trace_string("book series %s: %s\n", crid.c_str(), result == BOOKING_BOOKED ? "booked" : "not booked"));
        // One new booking is enough for true. With one series already booked and a second booked
        // now the answer is true; with both booked beforehand it is false.
        booked = booked || result == BOOKING_BOOKED;
        int id = -1;
        // The series booking may leave this event without a reminder; there is then no id to check
        // for conflicts and the loop ends.
        if (!getScheduledReminderId(service, event, id)) break;
        checkConflicts(id, event.isSplitEvent());
    }
    return booked;
}

std::string DvrEventActions::timeBookingLocator(int originalNetworkId, int transportStreamId, int serviceId, int eventId, const DateTime& start,
                                                unsigned durationSecs) {
    // An event id of 0 means no event, and the part is left out. Otherwise it is a semicolon and
    // four hex digits: 0x1A2B gives ";1A2B", which with its terminator fits easily in the 16
    // bytes.
    char eventPart[16] = "";
    if (eventId != 0) std::snprintf(eventPart, sizeof eventPart, ";%04X", static_cast<unsigned>(eventId) & 0xFFFFu);
    char locator[LOCATOR_BUFFER];
    // The date's month and day count from 0.
    std::snprintf(locator, sizeof locator, "dvb://%04X.%04X.%04X%s@%u-%02u-%02uT%02u:%02u:%02uZ--PT%02uH%02uM",
                  static_cast<unsigned>(originalNetworkId) & 0xFFFFu, static_cast<unsigned>(transportStreamId) & 0xFFFFu,
                  static_cast<unsigned>(serviceId) & 0xFFFFu, eventPart, start.year(), start.month() + 1, start.day() + 1, start.hour(),
                  start.minutes(), start.seconds(), (durationSecs / 3600) % 24, (durationSecs / 60) % 60);
    // The masks hold each id to four hex digits. A stored month of 2 and day of 4 print as 03-05,
    // and a duration of 5400 seconds prints as PT01H30M (5400 / 3600 = 1, and 5400 / 60 = 90, of
    // which 30 remain).
    return locator;
}

// Records a stretch of time on a service under a made-up CRID, then finds the reminder the booking
// system created for it and carries the caller's settings over. On success with a reminder, the
// caller's object takes that reminder's id.
bool DvrEventActions::bookTimeBased(IVRAReminder& reminder) const {
    int onid = 0, tsid = 0, sid = 0;
    if (!m_control.dvbTriple(reminder.m_serviceHandle, onid, tsid, sid)) return false;
    const unsigned from = reminder.m_startTime.cTime32(), to = reminder.m_endTime.cTime32();
    // The smaller time is taken from the larger because the values are unsigned: 3600 less 7200
    // would wrap to a huge duration.
    const std::string locator = timeBookingLocator(onid, tsid, sid, reminder.m_eventId, reminder.m_startTime, from > to ? from - to : to - from);
    // The CRID contains the whole locator, so it differs between services and times, and the
    // search below can recognise the booking by it.
    const std::string crid = std::string(OWN_CRID_AUTHORITY) + locator;
    BookingResult result = BOOKING_NOT_BOOKED;
    m_bookings.makeBooking(crid.c_str(), text(reminder.m_eventName).c_str(), text(reminder.m_eventDescription).c_str(), reminder.m_guidance, 1,
                           false, SHOW_PROGRAMME, true, MAX_MISSED_SECONDS, locator.c_str(), result, 0, nullptr);
    trace_output(&s_tracer, 3, 1, 0, trace_string("book %s: %s\n", crid.c_str(), result == BOOKING_BOOKED ? "booked" : "not booked"));
    if (result != BOOKING_BOOKED) return false;
    ArrayOfBookingInfo infos;
    m_bookings.getVisibleBookingInfo(infos, false);
    for (const BookingInfo& info : infos) {
        // A deleted booking can still be listed under the same CRID, and its reminder must not be
        // taken for the new one.
        if (info.status == kBookingDeleted || text(info.crid) != crid) continue;
        IVRAReminder made;
        if (!info.reminderIds.empty() && reminders()->getReminderByUniqueId(info.reminderIds.front(), made)) {
            // The booking's reminder takes the repeat of the one asked for.
            made.m_repeatFrequency = reminder.m_repeatFrequency;
            made.m_bookingFlags = reminder.m_bookingFlags;
            made.m_bookingValue = reminder.m_bookingValue;
            // Saved only if the manager accepted the change.
            if (reminders()->edit(made.m_reminderId, made)) reminders()->save();
            // The conflicts are those of the reminder the booking made: the one asked for is not
            // in the manager and has no id there.
            m_helper.doConflictManagement(made);
            // The caller follows the reminder the booking made.
            reminder.m_reminderId = made.m_reminderId;
            return true;
        }
        // The booking with this CRID was found but has no usable reminder, so looking further
        // would not help.
        break;
    }
    trace_output(&s_tracer, 1, 1, 0, trace_string("book %s: booked without a reminder\n", crid.c_str()));
    // Still true, as the booking exists; the caller's reminder keeps its old id, and no conflict
    // check has run.
    return true;
}

// Tries the booking first, because the booking holds the reminder; the base's removal is for
// reminders without one.
bool DvrEventActions::cancelOnce(int service, const ServiceEvent& event) const {
    if (!isScheduled(service, event)) return false;
    if (cancelBooking(programmeCridWithoutImi(event))) return true;
    // A reminder no booking holds (booked by time, or before the booking system ran) goes by
    // itself.
    const bool removed = UIDvrEventActions::cancelOnce(service, event);
    trace_output(&s_tracer, 3, 1, 0, trace_string("cancel event %u: no booking, reminder %s\n", event.id(), removed ? "removed" : "kept"));
    return removed;
}

// Every booking that holds the reminder is cancelled; true only when at least one was and none
// refused (a refused cancel leaves its booking, and so the recording, in place).
bool DvrEventActions::cancelTimeBased(IVRAReminder& reminder) const {
    ArrayOfBookingInfo infos;
    m_bookings.getVisibleBookingInfo(infos, false);
    bool made = false, refused = false;
    for (const BookingInfo& info : infos) {
        // Deleted bookings are passed over, so they count neither as cancelled nor as refused.
        if (info.status == kBookingDeleted) continue;
        for (int id : info.reminderIds) {
            if (id != reminder.m_reminderId) continue;
            made = true;
            if (!cancelBooking(text(info.crid))) {
                trace_output(&s_tracer, 1, 1, 0, trace_string("cancel %s: refused\n", text(info.crid).c_str()));
                refused = true;
                // Leaves only the loop over this booking's ids; the remaining bookings are still
                // tried.
                break;
            }
        }
    }
    // With two bookings holding the reminder and one of them refusing, the other is cancelled all
    // the same, yet the answer is false.
    return made && !refused;
}

bool DvrEventActions::cancelBooking(const std::string& crid) const { return m_bookings.cancelByCrid(crid.c_str(), true); }

// Cancels the parents of the event's programme in the booking system, which stand for its series.
// False when there is none.
bool DvrEventActions::cancelSeries(int, const ServiceEvent& event) const {
    const std::string crid = programmeCridWithoutImi(event);
    bool cancelled = false;
    for (const UString& parent : m_bookings.getParentCridsReference(crid.c_str())) {
        // The programme's own CRID can appear among its parents; cancelling it would hit the
        // single booking, not the series.
        if (text(parent) == crid) continue;
        cancelled = cancelBooking(text(parent));
        // The first refusal ends the loop with false, though parents cancelled before it stay
        // cancelled.
        if (!cancelled) break;
    }
    return cancelled;
}

// A series counts as booked when the programme has a parent CRID other than its own; a booking of
// the single programme does not make it so.
bool DvrEventActions::isSeriesScheduled(int, const ServiceEvent& event) const {
    if (!event.isPartOfSeries()) return false;
    const std::string crid = programmeCridWithoutImi(event);
    for (const UString& parent : m_bookings.getParentCridsReference(crid.c_str())) {
        if (text(parent) != crid) return true;
    }
    return false;
}

// True when the programme is going to be recorded, but from another broadcast than this one.
bool DvrEventActions::isScheduledElsewhere(int service, const ServiceEvent& event) const {
    if (isScheduled(service, event)) return false;
    const std::string crid = programmeCridWithoutImi(event);
    bool scheduled = false;
    return !crid.empty() && m_bookings.checkContentScheduled(crid.c_str(), scheduled) && scheduled;
}

// A location is either a plain locator, returned as it is, or a record starting with '#' whose
// second comma-separated field is the locator. In "#7,loc,x" the commas are at 2 and 6, so three
// characters from position 3 give "loc". With fewer than two commas the result is empty, which the
// caller skips.
std::string DvrEventActions::locatorOfLocation(const std::string& location) {
    if (location.empty() || location[0] != '#') return location;
    const size_t first = location.find(',');
    if (first == std::string::npos) return std::string();
    const size_t second = location.find(',', first + 1);
    if (second == std::string::npos) return std::string();
    return location.substr(first + 1, second - first - 1);
}

// Appends to the list without clearing it. A location that cannot be parsed, resolved to a service
// or found in the schedule is skipped, so one bad entry does not cost the others.
void DvrEventActions::getFilteredAlternatives(const ServiceEvent& event, AlternativesFilter& filter, ArrayOfAlternative& list) const {
    ArrayOfUString locations;
    const std::string crid = text(event.programCrid());
    if (crid.empty() || !m_locations.getLocations(crid.c_str(), locations)) return;
    for (unsigned i = 0; i < locations.size(); ++i) {
        const std::string locator = locatorOfLocation(text(locations[i]));
        TvaDvbLocator parsed;
        if (locator.empty() || !parsed.initialise(locator.c_str())) continue;
        int handle = -1;
        // Negative ids are rejected before the casts, since -1 would turn into a huge unsigned
        // number.
        if (parsed.originalNetworkId() < 0 || parsed.transportStreamId() < 0 || parsed.serviceId() < 0 ||
            !m_control.serviceOf(unsigned(parsed.originalNetworkId()), unsigned(parsed.transportStreamId()), unsigned(parsed.serviceId()), handle))
            continue;
        ServiceEvent other;
        // The provider's broadcasts can include the event itself, which is no alternative to it.
        if (!m_control.scheduledEvent(handle, parsed.eventId(), other) || other.id() == event.id()) continue;
        Alternative a;
        a.serviceHandle = handle;
        a.eventId = other.id();
        a.start = other.startTime();
        a.end = other.endTime();
        // Asked last, when the service, event and times the filter needs are all filled in.
        if (filter.accept(a)) list.push_back(a);
    }
}

void DvrEventActions::getAlternatives(const ServiceEvent& event, ArrayOfAlternative& list) const {
    // The filter lives for this one call and uses the number of tuners as it is now.
    ConflictAlternativesFilter filter(*reminders(), tuners()->getNumberOfTuners());
    getFilteredAlternatives(event, filter, list);
}

bool ConflictAlternativesFilter::accept(const UIDvrEventActions::Alternative& alternative) const {
    // A trial reminder that is not added to the manager; it only lets the manager count what would
    // run beside this broadcast.
    IVRAReminder r(alternative.serviceHandle, alternative.start, alternative.end, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    r.m_eventId = static_cast<int>(alternative.eventId);
    int concurrent = m_reminders.queryMaxConcurrentReminders(r, true, 0, false);
    // A broadcast that doubles up on an existing reminder takes no further tuner, so it is taken
    // off the count.
    if (m_reminders.doublesUpOnExistingReminder(r)) --concurrent;
    // Using every tuner is still allowed: with 2 tuners a count of 2 passes and 3 fails, unless
    // the broadcast doubles up, which brings 3 down to 2.
    return concurrent <= m_tuners;
}

}  // namespace FreeviewPlayback
