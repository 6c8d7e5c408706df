/*
 * Answers what can be done with an event by turning service and event into a temporary reminder
 * and putting that to the reminder manager. Booking, lookup, cancelling and the conflict count all
 * use the same form of reminder, so that what bookOnce stores can be found again later. Most
 * questions go through virtual methods, so a derived profile that overrides isScheduled, for
 * example, also changes availableActions and checkBookOnce.
 */
#include "app/UIDvrEventActions.h"

#include "app/servicelistviews/AnyTunerManager.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/uidvreventactions", false);

}  // namespace

// The constructor call is followed by setting the event id by hand, as the signed int the reminder
// keeps.
IVRAReminder UIDvrEventActions::probe(int service, const ServiceEvent& event) const {
    IVRAReminder r(service, event, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    r.m_eventId = static_cast<int>(event.id());
    return r;
}

DateTime UIDvrEventActions::now() const { return m_host != nullptr ? m_host->now() : DateTime(); }

bool UIDvrEventActions::dvrAvailable() const { return m_host != nullptr && m_reminders != nullptr && m_host->dvrReady(); }

// Conflicts are looked up only for a booked event. Booked, conflicting and with HD simulcasts
// gives 4 + 0x40 + 0x80 = 0xC4; not booked, with HD, gives 0x81.
int UIDvrEventActions::availableActions(int service, const ServiceEvent& event) const {
    // The HD simulcasts are offered with or without a recording drive.
    const int hd = m_host != nullptr && m_host->hasHdAlternatives(event) ? ACTION_HD : 0;
    if (!dvrAvailable()) return hd;
    if (!isScheduled(service, event)) return ACTION_BOOK | hd;
    return (hasConflicts(service, event) ? (ACTION_BOOKED | ACTION_CONFLICT) : ACTION_BOOKED) | hd;
}

// The first failing test decides, so a booked event that has ended reports 3, not 5.
int UIDvrEventActions::checkBookOnce(int service, const ServiceEvent& event) const {
    if (!dvrAvailable()) return CHECK_NO_DVR;
    if (!event.valid()) return CHECK_INVALID;
    // A length of exactly 86400 seconds is already too long; 86399 passes.
    if (event.endTime().cTime32() >= event.startTime().cTime32() + DAY_SECONDS) return CHECK_TOO_LONG;
    // An event ending exactly now still passes.
    if (event.endTime() < now()) return CHECK_ENDED;
    if (isScheduled(service, event) || isScheduledElsewhere(service, event)) return CHECK_BOOKED;
    return CHECK_OK;
}

// Makes none of the tests of checkBookOnce, so a caller who wants them asks there first.
bool UIDvrEventActions::bookOnce(int service, const ServiceEvent& event, bool, bool) const {
    if (m_reminders == nullptr) return false;
    IVRAReminder r = probe(service, event);
    const bool added = m_reminders->add(r);
    trace_output(&s_tracer, 3, 1, 0, trace_string("event %u on 0x%x %s\n", event.id(), service, added ? "booked" : "not booked"));
    return added;
}

bool UIDvrEventActions::bookTimeBased(IVRAReminder& reminder) const {
    const bool booked = m_host != nullptr && m_reminders != nullptr && m_host->scheduleTimer(reminder);
    trace_output(&s_tracer, 3, 1, 0, trace_string("timer on 0x%x %s\n", reminder.m_serviceHandle, booked ? "booked" : "not booked"));
    return booked;
}

bool UIDvrEventActions::isScheduled(int service, const ServiceEvent& event) const {
    if (m_reminders == nullptr) return false;
    int id = -1;
    return m_reminders->isEventAlreadyScheduled(now(), probe(service, event), id);
}

// Repeats the lookup of isScheduled because it needs the id, which is then turned into the index
// that remove takes.
bool UIDvrEventActions::cancelOnce(int service, const ServiceEvent& event) const {
    if (m_reminders == nullptr) return false;
    int id = -1;
    if (!m_reminders->isEventAlreadyScheduled(now(), probe(service, event), id)) return false;
    return m_reminders->remove(m_reminders->queryIndexFromId(id));
}

bool UIDvrEventActions::getScheduledAlternative(int service, const ServiceEvent& event, Alternative& out) const {
    AlternativesFilter all;
    ArrayOfAlternative list;
    getFilteredAlternatives(event, all, list);
    // An alternative counts only while the event itself is not booked. The base class lists none,
    // so it ends here with false and out untouched.
    if (list.empty() || isScheduled(service, event)) return false;
    for (const Alternative& a : list) {
        int id = -1;
        if (getEventReminderId(a.serviceHandle, static_cast<int>(a.eventId), id)) {
            out = a;
            return true;
        }
    }
    return false;
}

bool UIDvrEventActions::isBeingRecorded(int service, const ServiceEvent& event) const {
    if (m_reminders == nullptr || m_tuners == nullptr) return false;
    // The handle has to be resolved before the probe is built, as the probe carries it.
    if (service == -1 && m_host != nullptr) service = m_host->serviceHandleOf(event);
    int id = -1;
    if (!m_reminders->isEventAlreadyScheduled(now(), probe(service, event), id)) return false;
    return m_tuners->isReminderIdBeingRecorded(id);
}

bool UIDvrEventActions::hasConflicts(int service, const ServiceEvent& event) const {
    if (m_reminders == nullptr || m_tuners == nullptr) return false;
    const IVRAReminder r = probe(service, event);
    const int m = m_reminders->queryMaxConcurrentReminders(r, true, 0, false);
    const int d = m_reminders->doublesUpOnExistingReminder(r) ? 1 : 0;
    // With 2 tuners and a peak of 3, 2 < 3 is a conflict; if the probe doubles up an existing
    // booking, 2 < 2 is not.
    return m_tuners->getNumberOfTuners() < m - d;
}

bool UIDvrEventActions::getEventReminderId(int service, int eventId, int& id) const {
    return m_reminders != nullptr && m_reminders->isEventAlreadyScheduled(service, eventId, id);
}

bool UIDvrEventActions::getEventReminder(int id, IVRAReminder& out) const {
    return m_reminders != nullptr && m_reminders->getReminderByUniqueId(id, out);
}

// The event's own booking wins over an alternative's. The last lookup is needed because an
// Alternative carries no reminder id.
bool UIDvrEventActions::getScheduledReminderId(int service, const ServiceEvent& event, int& id) const {
    if (getEventReminderId(service, static_cast<int>(event.id()), id)) return true;
    Alternative a;
    if (!getScheduledAlternative(service, event, a)) return false;
    return getEventReminderId(a.serviceHandle, static_cast<int>(a.eventId), id);
}
