// The transmission instance: its events, reminders, recordings, status rules and file.
#include "booking_system/TxInstance.h"

#include "booking_system/AnyBookingSystemDvr.h"
#include "booking_system/AnyBookingSystemUIApp.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/DeletionHelper.h"
#include "booking_system/SchedulingHelper.h"
#include "booking_system/TxInstanceStorage.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "slx/guide/IVRAReminder.h"

#include <algorithm>

// The locator is set in the initialiser list, so the comparison in updateTimeAndDuration finds it
// equal to itself and the four time fields get filled. "None" is -1 for a reminder id but 0 for a
// recording id, and code that tests or clears them must use the right one.
TxInstance::Event::Event(const TvaDvbLocator& l)
    : recordingId(0), reminderId(-1), locator(l), scheduledDuration(0), broadcastDuration(0), recorded(false) {
    updateTimeAndDuration(l);
}

bool TxInstance::Event::updateTimeAndDuration(const TvaDvbLocator& l) {
    // A locator of another event is refused. One with the same event id but a new start passes,
    // which is how a moved programme gets its new times while its reminder id, recording id and
    // recorded mark stay.
    if (!(locator == l)) return false;
    locator = l;
    scheduledStart = broadcastStart = l.startTime();
    scheduledDuration = broadcastDuration = l.duration();
    return true;
}

TxInstance::TxInstance(int id, TxInstanceStorage* storage)
    : m_id(id), m_changed(false), m_status(AWAITING), m_genre(0), m_contentRefcount(0), m_storage(storage) {}

TxInstance::~TxInstance() {
    m_events.clear();
    // The instance owns the storage object it was given at construction.
    delete m_storage;
}

bool TxInstance::associateContent(Content& content) {
    // The count rises only when the content accepts the instance, so a refused association leaves
    // nothing to undo.
    if (!content.associateTxInstance(this)) return false;
    ++m_contentRefcount;
    m_changed = true;
    return true;
}

int TxInstance::disassociateContent() {
    --m_contentRefcount;
    m_changed = true;
    return m_contentRefcount;
}

bool TxInstance::disassociateContent(DeletionHelper& deletion, ContentCollection& contents, const char*) {
    --m_contentRefcount;
    m_changed = true;
    // Other contents still use the instance, so it keeps its data. True is returned only when the
    // last one has left and the instance was emptied.
    if (m_contentRefcount > 0) return false;
    contents.disassociateTxInstance(this);
    // The deletions are queued first because they need the events and the status, both of which
    // resetData wipes. deleteStorage also gets the instance while its data is still in place.
    for (const Event& e : m_events) deletion.addDeletion(e.reminderId, e.recordingId, m_status == RECORDING, e.uniqueRecordingName, isCarousel());
    deleteStorage();
    resetData();
    return true;
}

bool TxInstance::deleteStorage() { return m_storage != nullptr && m_storage->deleteStorage(*this); }

bool TxInstance::dvrNotifiesReinitialiseSystem() {
    if (m_status != SCHEDULED && m_status != RECORDING) return false;
    // The reminder ids are dropped before updateStatus derives the status from them. An instance
    // with an event that has no recording id goes back to AWAITING; one whose events all have a
    // recording id becomes ACQUIRED.
    for (Event& e : m_events) e.reminderId = -1;
    m_changed = true;
    updateStatus();
    return save();
}

bool TxInstance::dvrNotifiesReminderRemoved(int reminderId) {
    bool remaining = false;
    for (Event& e : m_events) {
        if (e.reminderId == reminderId) e.reminderId = -1;
        // Evaluated after the id was cleared, so it tells whether some event still has a reminder.
        remaining = remaining || e.reminderId != -1;
    }
    // The instance lives on while another part has a reminder, another content uses it or it is
    // acquired. Otherwise it is marked DELETED, which updateStatus does not change afterwards.
    if (remaining || m_contentRefcount > 1 || m_status == ACQUIRED) updateStatus();
    else m_status = DELETED;
    m_changed = true;
    return true;
}

bool TxInstance::dvrNotifiesRecordingDeleted() {
    m_status = DELETED;
    for (Event& e : m_events) e.recordingId = 0;
    m_changed = true;
    return true;
}

bool TxInstance::dvrNotifiesRecordingStarted(int recordingId, const char* uniqueName, const IVRAReminder& reminder) {
    setGenre(static_cast<unsigned short>(reminder.m_genre));
    Event* part = nullptr;
    // The reminder id is the surest link to the event. The event id is tried in the second loop
    // for a reminder whose id was not stored with an event.
    for (Event& e : m_events) {
        if (e.reminderId == reminder.m_reminderId) {
            part = &e;
            break;
        }
    }
    for (size_t i = 0; part == nullptr && i < m_events.size(); ++i) {
        if (m_events[i].locator.eventId() == reminder.m_eventId) part = &m_events[i];
    }
    if (part == nullptr) return false;
    part->recordingId = recordingId;
    part->uniqueRecordingName = uniqueName != nullptr ? uniqueName : "";
    if (part->reminderId == -1) part->reminderId = reminder.m_reminderId;
    // Set directly, not through updateStatus: with two parts that both have reminders, of which
    // only the first has a recording id, updateStatus would give SCHEDULED.
    m_status = RECORDING;
    // Empty texts in the reminder do not overwrite the ones already known.
    if (!reminder.m_eventDescription.isEmpty()) m_description = reminder.m_eventDescription;
    if (!reminder.m_eventName.isEmpty()) m_name = reminder.m_eventName;
    m_changed = true;
    return true;
}

// The recorded marks and the acquired status are written at the next save, so that a restart
// does not record the programme again.
bool TxInstance::dvrNotifiesSuccessfulRecording(int recordingId) {
    // Starts false without events, so an empty instance cannot become ACQUIRED.
    bool all = !m_events.empty();
    bool any = false;
    for (Event& e : m_events) {
        // A recording id of 0 means none and would otherwise match the events that were not
        // recorded. An event already marked is passed over, so a repeated notice returns false.
        // With two parts, the first notice marks one event and leaves the status; the second makes
        // it ACQUIRED.
        if (e.recordingId == recordingId && recordingId != 0 && !e.recorded) {
            e.recorded = true;
            any = true;
        }
        all = all && e.recorded;
    }
    if (any) m_changed = true;
    if (all && m_status != ACQUIRED) {
        m_status = ACQUIRED;
        m_changed = true;
    }
    return any;
}

bool TxInstance::eventRunningStateChange(int onid, int tsid, int sid, int eventId, const UString& name, const UString& description,
                                         unsigned short genre, const DateTime& time, bool running) {
    for (Event& e : m_events) {
        if (!e.locator.isMatchingLocation(onid, tsid, sid, eventId)) continue;
        if (running) {
            // Only the broadcast times follow the actual transmission; the scheduled ones keep the
            // planned values.
            e.broadcastStart = time;
            // The name decides for both texts: when it is given, the description is replaced as
            // well, even by an empty one.
            if (!name.isEmpty()) {
                m_name = name;
                m_description = description;
            }
            setGenre(genre);
        } else {
            // The times are unsigned seconds, so a stop at or before the start gives 0 instead of
            // wrapping round. A start at 18:00:10 and a stop at 19:00:10 give 3600.
            e.broadcastDuration = time > e.broadcastStart ? time.cTime32() - e.broadcastStart.cTime32() : 0;
        }
        m_changed = true;
        return true;
    }
    return false;
}

void TxInstance::setContentRefcount(int count) {
    if (count == m_contentRefcount) return;
    m_contentRefcount = count;
    m_changed = true;
}

const UString& TxInstance::getUniqueRecordingNameReference() const {
    // The static object gives the returned reference something that outlives the call. A programme
    // in several parts has no single recording name and gets the empty one.
    static const UString none;
    return m_events.size() == 1 ? m_events[0].uniqueRecordingName : none;
}

bool TxInstance::setNameAndDescription(const char* name, const char* description) {
    m_name = name != nullptr ? name : "";
    m_description = description != nullptr ? description : "";
    m_changed = true;
    return true;
}

bool TxInstance::setGenre(unsigned short genre) {
    // A genre whose low byte is set is final until resetData. From 0x0100 a change to 0x0105 is
    // taken; a later 0x0203 is refused.
    if ((m_genre & 0xFF) != 0 || genre == m_genre) return false;
    m_genre = genre;
    m_changed = true;
    return true;
}

bool TxInstance::setReminderId(int reminderId, const TvaDvbLocator& locator) {
    bool found = false;
    for (Event& e : m_events) {
        // Matched with the locator's operator==, so an event without an event id is found by
        // service and start time. The first match takes the id.
        if (e.locator == locator) {
            if (e.reminderId != reminderId) m_changed = true;
            e.reminderId = reminderId;
            found = true;
            break;
        }
    }
    updateStatus();
    return found;
}

bool TxInstance::setRecordingId(int recordingId, const TvaDvbLocator& locator) {
    bool found = false;
    for (Event& e : m_events) {
        if (e.locator == locator) {
            if (e.recordingId != recordingId) m_changed = true;
            e.recordingId = recordingId;
            found = true;
            break;
        }
    }
    // Recomputed from the ids: a single event with a reminder is SCHEDULED, turns to RECORDING
    // when it gets a recording id, and to ACQUIRED when the reminder id is then cleared.
    updateStatus();
    return found;
}

bool TxInstance::matchReminderId(int reminderId) const {
    for (const Event& e : m_events) {
        // Asking for -1 finds an event without a reminder, since that is the stored value for
        // none. matchRecordingId behaves the same way with 0.
        if (e.reminderId == reminderId) return true;
    }
    return false;
}

bool TxInstance::matchRecordingId(int recordingId) const {
    for (const Event& e : m_events) {
        if (e.recordingId == recordingId) return true;
    }
    return false;
}

void TxInstance::setServiceProvider(const char* provider) {
    m_serviceProvider = provider != nullptr ? provider : "";
    m_changed = true;
}

bool TxInstance::getDvbServiceTriple(int& onid, int& tsid, int& sid) const {
    if (m_events.empty()) return false;
    m_events[0].locator.getDvbServiceTriple(onid, tsid, sid);
    return true;
}

int TxInstance::getEitEventId() const { return m_events.size() == 1 ? m_events[0].locator.eventId() : 0; }

// The pointer leads into the event list, so it must not be kept across takeDvbLocator,
// clearLocation or resetData.
const TvaDvbLocator* TxInstance::getTvaDvbLocator() const { return m_events.empty() ? nullptr : &m_events[0].locator; }

bool TxInstance::getStartTimes(DateTime& start, unsigned& duration, DateTime& scheduledStart, unsigned& scheduledDuration) const {
    if (m_events.empty()) return false;
    start = m_events[0].locator.startTime();
    scheduledStart = m_events[0].scheduledStart;
    duration = scheduledDuration = 0;
    // The durations are added up over the parts and a gap between them is not counted: parts of
    // 1800 and 2700 seconds give 4500, whatever lies between.
    for (const Event& e : m_events) {
        duration += e.locator.duration();
        scheduledDuration += e.scheduledDuration;
    }
    return true;
}

const DateTime& TxInstance::getBroadcastTimeReference(unsigned& duration) const {
    duration = 0;
    for (const Event& e : m_events) duration += e.broadcastDuration;
    return m_events.empty() ? DateTime::invalid : m_events[0].broadcastStart;
}

bool TxInstance::isStartTimeEarlier(const AnyTxInstance& other) const {
    const TvaDvbLocator* mine = getTvaDvbLocator();
    const TvaDvbLocator* theirs = other.getTvaDvbLocator();
    // An instance without a location sorts behind those that have one. Testing this side first
    // makes two such instances compare as false both ways, as a strict ordering requires.
    if (mine == nullptr) return false;
    if (theirs == nullptr) return true;
    return *mine < *theirs;
}

// takeDvbLocator keeps the events in order of start, so the last one stands for the end of the
// programme and the first one for its beginning. Without events both questions are answered with
// false.
bool TxInstance::isEndEarlierThan(const DateTime& time) const { return !m_events.empty() && m_events.back().locator.isEndEarlierThan(time); }

bool TxInstance::isStartLaterThan(const DateTime& time) const { return !m_events.empty() && m_events[0].locator.isStartLaterThan(time); }

bool TxInstance::isAtLocation(const CarouselDvbLocator& locator) const {
    for (const Event& e : m_events) {
        if (e.locator == locator) return true;
    }
    return false;
}

bool TxInstance::isAtLocation(int onid, int tsid, int sid, int eventId) const {
    for (const Event& e : m_events) {
        // The event id must match exactly here, whereas the overload that takes a locator can fall
        // back to the start time.
        if (e.locator.isMatchingLocation(onid, tsid, sid, eventId)) return true;
    }
    return false;
}

bool TxInstance::read(int& highestId) {
    if (m_storage == nullptr || !m_storage->read(*this)) return false;
    // What was just read equals the file, so nothing needs saving yet. highestId is only ever
    // raised, which lets a caller run through many instances and end with the largest id.
    m_changed = false;
    if (m_id > highestId) highestId = m_id;
    return true;
}

bool TxInstance::save() {
    if (!m_changed) return true;
    if (m_storage == nullptr) return false;
    bool saved = m_storage->save(*this);
    // After a failed write the mark stays set, so the next call tries again.
    if (saved) m_changed = false;
    return saved;
}

bool TxInstance::recordedProgrammeInfo(AnyBookingSystemDvr& dvr, UString& serviceName, int& recordedSeconds, DateTime& broadcastStart,
                                       int& missedSeconds, UString& eventName, UString& description) const {
    if (m_events.size() != 1 || isCarousel()) return false;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (!dvr.recordingQuery(m_events[0].recordingId, info, stats)) return false;
    serviceName = info.serviceName;
    eventName = info.eventName;
    description = info.description;
    recordedSeconds = stats.durationSecs;
    broadcastStart = m_events[0].broadcastStart;
    // The cast makes the subtraction signed, and a recording longer than the broadcast then counts
    // as nothing missed: 3600 broadcast and 3500 recorded give 100, 3700 recorded give 0.
    missedSeconds = std::max(0, static_cast<int>(m_events[0].broadcastDuration) - recordedSeconds);
    return true;
}

bool TxInstance::resetData() {
    // The name, the description, the id and the storage object are left alone.
    m_events.clear();
    m_genre = 0;
    m_status = AWAITING;
    m_contentRefcount = 0;
    m_changed = true;
    return true;
}

bool TxInstance::scheduleReminder(SchedulingHelper& scheduling, const DateTime& now, const UString& name, const UString& description,
                                  int priority, Booking::ShowBooking showBooking, bool showContent, const Guidance& guidance) {
    // An acquired programme needs no reminder and counts as success; a deleted one must not be
    // booked again.
    if (m_status == ACQUIRED) return true;
    if (m_status == DELETED) return false;
    bool answer = false;
    for (const Event& e : m_events) {
        DateTime start = e.locator.startTime();
        DateTime end = e.locator.endTime();
        int eventId = e.locator.eventId();
        int oldReminderId = -1;
        UString newName, newDescription;
        if (e.reminderId == -1) {
            m_changed = true;
        } else {
            // The event's reminder is still right, so it is kept and counts as success. Otherwise
            // the call may have filled in a newer name and description, which take precedence over
            // the caller's below.
            if (!scheduling.reminderNeedsUpdating(e.reminderId, eventId, start, end, newName, newDescription)) {
                answer = true;
                continue;
            }
            m_changed = true;
            // The event's own reminder is the one to update, also while another part of a split
            // programme has none yet (the instance then still awaits scheduling): sent as new, it
            // would stand beside the one kept. One the UI no longer holds is booked afresh.
            oldReminderId = e.reminderId;
        }
        // An event without an event id is known by its times alone, so once its end has passed
        // there is nothing left to book. The same lack of an id switches event tracking off in the
        // reminder.
        if (eventId == 0 && now > end) continue;
        if (e.recordingId != 0) continue;
        // Events further ahead than the window are left for a later call, except at priority 1,
        // which books at once.
        if (priority != 1 && start.cTime32() > now.cTime32() + SCHEDULING_WINDOW) continue;
        DIRU_DVBService service = {-1, e.locator.originalNetworkId(), e.locator.transportStreamId(), e.locator.serviceId()};
        int index = -1;
        if (!DIRU_SIGetDVBServiceIndex(&service, &index)) continue;
        IVRAReminder* reminder = new IVRAReminder(index, start, end, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, guidance);
        reminder->m_eventId = eventId;
        reminder->m_ignoreEventTracking = eventId == 0;
        reminder->m_eventName = newName.isEmpty() ? name : newName;
        reminder->m_eventDescription = newDescription.isEmpty() ? description : newDescription;
        reminder->m_bookingValue = static_cast<int32_t>(showBooking);
        reminder->m_bookingByte1 = showContent;
        reminder->m_bookingByte2 = false;
        // When the reminder is taken, it belongs to the helper and must not be touched here again;
        // when refused, it is deleted. The event is const in this loop: a new id is stored through
        // setReminderId, which finds the event by its locator.
        bool taken = scheduling.takeReminder(m_id, priority, reminder, oldReminderId, e.locator);
        if (!taken) delete reminder;
        answer = taken;
    }
    return answer;
}

void TxInstance::validateData(AnyBookingSystemUIApp* ui, AnyBookingSystemDvr* dvr) {
    for (Event& e : m_events) {
        // Either interface may be null, and its check is then skipped.
        if (ui != nullptr && e.reminderId != -1 && ui->queryIndexFromId(e.reminderId) == -1) {
            e.reminderId = -1;
            m_changed = true;
        }
        if (dvr != nullptr) {
            // The unique name is the lasting key and the recording id is looked up from it again.
            // If 12 was stored and the recorder now answers 15, 15 is kept; an event without a
            // name gets 0.
            int id = e.uniqueRecordingName.isEmpty() ? 0 : dvr->getRecordingIdForUniqueName(e.uniqueRecordingName.charArray());
            if (id != e.recordingId) {
                e.recordingId = id;
                m_changed = true;
            }
        }
    }
    updateStatus();
}

void TxInstance::sortEvents() {
    // A stable sort, so events with equal starts keep their order.
    std::stable_sort(m_events.begin(), m_events.end(), [](const Event& a, const Event& b) { return a.locator < b.locator; });
}

bool TxInstance::takeDvbLocator(ArrayOfCarouselDvbLocatorPtr& locators) {
    // Takes over the locators and leaves the list empty. Both loops count down so that erasing
    // does not shift entries still to be visited. With events A and B and locators for B and C, B
    // is updated and keeps its ids, A is erased, and C is added as a new event.
    for (size_t p = m_events.size(); p-- > 0;) {
        bool matched = false;
        for (size_t l = locators.size(); l-- > 0;) {
            // Parsing the text form again gives a plain locator, the type the events hold.
            TvaDvbLocator plain;
            if (locators[l] == nullptr || !plain.initialise(locators[l]->asURL().charArray())) continue;
            if (plain == m_events[p].locator) {
                m_events[p].updateTimeAndDuration(plain);
                delete locators[l];
                locators.erase(locators.begin() + static_cast<long>(l));
                // The search goes on after a match, so a second locator of the same event is used
                // up as well and does not become a duplicate event.
                matched = true;
            }
        }
        if (!matched) m_events.erase(m_events.begin() + static_cast<long>(p));
    }
    for (size_t l = locators.size(); l-- > 0;) {
        TvaDvbLocator plain;
        if (locators[l] != nullptr && plain.initialise(locators[l]->asURL().charArray())) m_events.push_back(Event(plain));
        // Covers entries that are null or did not parse too, as deleting a null pointer does
        // nothing.
        delete locators[l];
    }
    locators.clear();
    // The methods that take the first or last event as the beginning or end depend on this order.
    if (m_events.size() >= 2) sortEvents();
    m_changed = true;
    return true;
}

bool TxInstance::takeDvbLocator(CarouselDvbLocator* locator) {
    ArrayOfCarouselDvbLocatorPtr locators;
    // A null locator leaves the list empty, which removes the existing events.
    if (locator != nullptr) locators.push_back(locator);
    return takeDvbLocator(locators);
}

void TxInstance::getReminderIds(std::vector<int>& ids) const {
    for (const Event& e : m_events) {
        if (e.reminderId != -1) ids.push_back(e.reminderId);
    }
}

void TxInstance::setDeletedRemoveReminders(DeletionHelper& deletion) {
    for (Event& e : m_events) {
        // The ids are handed over before the reminder id is cleared in the next step.
        deletion.addDeletion(e.reminderId, e.recordingId, m_status == RECORDING, e.uniqueRecordingName, false);
        e.reminderId = -1;
    }
    // The same rule as in dvrNotifiesReminderRemoved, without the test for remaining reminders,
    // since they have just been cleared.
    if (m_contentRefcount > 1 || m_status == ACQUIRED) updateStatus();
    else m_status = DELETED;
    m_changed = true;
}

bool TxInstance::scheduleChanged(SchedulingHelper& scheduling) {
    for (const Event& e : m_events) {
        if (e.reminderId == -1) continue;
        UString name, description;
        // The new texts are not used here; one outdated reminder is enough for the answer, and
        // events without a reminder do not count.
        if (scheduling.reminderNeedsUpdating(e.reminderId, e.locator.eventId(), e.locator.startTime(), e.locator.endTime(), name, description))
            return true;
    }
    return false;
}

bool TxInstance::clearLocation() {
    if (m_events.empty()) return false;
    m_events.clear();
    m_changed = true;
    return true;
}

void TxInstance::updateStatus() {
    // DELETED cannot be derived from the ids, so recomputing would lose it.
    if (m_status == DELETED) return;
    TxInstanceStatus status;
    if (isCarousel()) {
        status = AWAITING;
    } else {
        // Both start false without events; starting from true would make an empty instance look as
        // if it were RECORDING.
        bool reminders = !m_events.empty(), recordings = !m_events.empty();
        for (const Event& e : m_events) {
            reminders = reminders && e.reminderId != -1;
            recordings = recordings && e.recordingId != 0;
        }
        // Each flag requires the id on every event: with two parts of which one lacks a reminder,
        // and no recordings, the instance is still AWAITING.
        status = reminders && recordings ? RECORDING : reminders ? SCHEDULED : recordings ? ACQUIRED : AWAITING;
    }
    if (status != m_status) {
        m_status = status;
        m_changed = true;
    }
}
