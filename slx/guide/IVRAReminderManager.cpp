/*
 * Holds the reminders in a vector that add keeps in start-time order, guarded by one mutex, and
 * takes each from pending through started to finished. initialise must come first: it makes the
 * mutex and reads the stored list. poll then compares each reminder with the clock, or with the
 * now/next data of the event it follows, and tells the observer of starts and ends. Changes to the
 * list only set a flag, which save checks before it writes. The queries at the end search the list
 * for conflicts, next starts and bookings that already exist.
 */
#include "slx/guide/IVRAReminderManager.h"

#include "porting/system/zaz_settings.h"
#include "profile/ProfileAccessors.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "slx/core/LittleEndian.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/AnyReminderObserver.h"
#include "slx/guide/AnyReminderRemovedObserver.h"
#include "slx/guide/ServiceEvent.h"

#include <algorithm>
#include <cstring>

using littleendian::get16;
using littleendian::get32;
using littleendian::put16;
using littleendian::put32;

namespace {

// These offsets are the stored format, so moving one makes existing records read back wrongly.
// Guidance takes bytes 64 to 295, the name 424 to 487 and the description 488 to 743; bytes 296 to
// 423 are stored as zero.
enum : unsigned { NAME_OFFSET = 424, NAME_SIZE = 64, DESCRIPTION_OFFSET = 488, DESCRIPTION_SIZE = 256, GUIDANCE_OFFSET = 64, GUIDANCE_SIZE = 232 };

// The stored guidance is the record as held in memory: its kind, then its text; the two bytes of
// padding after them are stored as zero.
static_assert(sizeof(Guidance) == GUIDANCE_SIZE, "the stored guidance is the record as held in memory");
const unsigned GUIDANCE_BYTES = sizeof(unsigned) + Guidance::TEXT_SIZE;

// At most maxCharacters characters of the text, then at most maxBytes bytes, cut on a character
// boundary so that the stored text reads back whole.
void putText(unsigned char* p, const UString& text, unsigned maxCharacters, unsigned maxBytes) {
    UString cut = text.left(maxCharacters);
    unsigned n = std::min(cut.byteLength(), maxBytes);
    const unsigned char* bytes = cut.byteArray();
    // bytes[n] is the first byte left out. If it continues a character, the cut moves back to that
    // character's first byte: with a limit of 63 and a two-byte character at 62 and 63, n goes
    // from 63 to 62 and the whole character is dropped.
    if (n < cut.byteLength()) {
        while (n > 0 && (bytes[n] & 0xC0) == 0x80) --n;
    }
    // No terminator is written. The caller has zeroed the record and passes a limit one below the
    // field's size, so a zero byte always follows the text.
    std::memcpy(p, bytes, n);
}

UString getText(const unsigned char* p, unsigned size) {
    unsigned n = 0;
    while (n < size && p[n] != 0) ++n;
    // The text ends at the first zero byte or at the end of the field, so a field without a
    // terminator is not read past its end.
    return UString(p, n);
}

void encode(const IVRAReminder& r, unsigned char* p) {
    // Clearing first gives the gaps between fields and the ends of the texts a fixed value, and
    // getText relies on those zeros.
    std::memset(p, 0, IVRAReminderManager::RECORD_SIZE);
    put32(p + 0, static_cast<uint32_t>(r.m_reminderId));
    put32(p + 4, static_cast<uint32_t>(r.m_serviceHandle));
    put32(p + 8, r.m_startTime.cTime32());
    put32(p + 12, r.m_endTime.cTime32());
    put32(p + 16, r.m_scheduledStart.cTime32());
    put32(p + 20, r.m_scheduledEnd.cTime32());
    put32(p + 24, r.m_bookingFlags);
    put32(p + 28, static_cast<uint32_t>(r.m_bookingValue));
    // A started reminder is stored pending, so it starts again after a restart.
    put32(p + 32, static_cast<uint32_t>(r.m_state == IVRAReminder::STARTED ? IVRAReminder::PENDING : r.m_state));
    put32(p + 36, static_cast<uint32_t>(r.m_eventId));
    p[40] = r.m_ignoreEventTracking ? 1 : 0;
    p[41] = r.m_useActualTimes ? 1 : 0;
    // Limited to 1 to 255 to fit one byte: 0 becomes 1 and 300 becomes 255.
    p[42] = static_cast<unsigned char>(r.m_bookingPriority < 1 ? 1 : r.m_bookingPriority > 255 ? 255 : r.m_bookingPriority);
    put32(p + 44, static_cast<uint32_t>(r.m_repeatFrequency));
    put32(p + 48, static_cast<uint32_t>(r.m_shown));
    put32(p + 52, static_cast<uint32_t>(r.m_conflictClass));
    put16(p + 56, static_cast<uint16_t>(r.m_genre));
    p[58] = r.m_bookingByte1 ? 1 : 0;
    p[59] = r.m_bookingByte2 ? 1 : 0;
    put32(p + 60, static_cast<uint32_t>(r.m_reminderStyle));
    std::memcpy(p + GUIDANCE_OFFSET, &r.m_guidance, GUIDANCE_BYTES);
    putText(p + NAME_OFFSET, r.m_eventName, NAME_SIZE - 1, NAME_SIZE - 1);
    putText(p + DESCRIPTION_OFFSET, r.m_eventDescription, DESCRIPTION_SIZE - 1, DESCRIPTION_SIZE - 1);
}

// Everything stored comes back; the genre and the unsaved booking byte come back as 0.
IVRAReminder decode(const unsigned char* p) {
    IVRAReminder r;
    r.m_reminderId = static_cast<int>(get32(p + 0));
    r.m_serviceHandle = static_cast<int>(get32(p + 4));
    r.m_startTime = DateTime(get32(p + 8));
    r.m_endTime = DateTime(get32(p + 12));
    r.m_scheduledStart = DateTime(get32(p + 16));
    r.m_scheduledEnd = DateTime(get32(p + 20));
    r.m_bookingFlags = get32(p + 24);
    r.m_bookingValue = static_cast<int32_t>(get32(p + 28));
    r.m_state = static_cast<int>(get32(p + 32));
    r.m_eventId = static_cast<int>(get32(p + 36));
    r.m_ignoreEventTracking = p[40] != 0;
    r.m_useActualTimes = p[41] != 0;
    // Reminders stored before the priority was kept read 0: the highest.
    r.m_bookingPriority = p[42] != 0 ? p[42] : 1;
    r.m_repeatFrequency = static_cast<IVRAReminder::RepeatFrequency>(get32(p + 44));
    r.m_shown = static_cast<int>(get32(p + 48));
    r.m_conflictClass = static_cast<int>(get32(p + 52));
    r.m_genre = 0;
    r.m_bookingByte1 = p[58] != 0;
    r.m_bookingByte2 = p[59] != 0;
    r.m_reminderStyle = static_cast<IVRAReminder::ReminderStyle>(get32(p + 60));
    std::memcpy(static_cast<void*>(&r.m_guidance), p + GUIDANCE_OFFSET, GUIDANCE_BYTES);
    r.m_eventName = getText(p + NAME_OFFSET, NAME_SIZE).left(NAME_SIZE - 1);
    r.m_eventDescription = getText(p + DESCRIPTION_OFFSET, DESCRIPTION_SIZE);
    r.m_bookingByte3 = false;
    return r;
}

// The reminder's span in seconds and its repeat period.
struct Span {
    // Signed 64-bit, so that adding periods to a 32-bit time near its upper limit does not wrap
    // round.
    int64_t start;
    int64_t end;
    int64_t period;
};

// The ends are exclusive: a span from 100 to 200 and one from 200 to 300 do not overlap.
bool overlaps(const Span& a, const Span& b) { return a.start < b.end && a.end > b.start; }

// Whether two reminders, one of which repeats, overlap within a day (a week when either repeats
// weekly) after the later of their starts: the occurrence that starts first moves on by its
// period until the spans overlap or the one to move does not repeat.
bool repeatingOverlap(Span a, Span b) {
    bool weekly = a.period == IVRAReminder::WEEK_SECONDS || b.period == IVRAReminder::WEEK_SECONDS;
    // Take a daily span of 36000 to 39600 and a single one of 123000 to 126600. The horizon is
    // 123000 + 86400 = 209400; the daily span moves once, to 122400 to 126000, and now overlaps.
    int64_t horizon = std::max(a.start, b.start) + (weekly ? IVRAReminder::WEEK_SECONDS : IVRAReminder::DAY_SECONDS);
    while (a.start < horizon && b.start < horizon) {
        if (overlaps(a, b)) return true;
        Span& earlier = a.start <= b.start ? a : b;
        // The earlier span is already over when the other starts, and the other can only move
        // later, so no overlap can follow.
        if (earlier.period == 0) return false;
        earlier.start += earlier.period;
        earlier.end += earlier.period;
    }
    return false;
}

Span spanOf(const IVRAReminder& r) { return Span{r.m_startTime.cTime32(), r.m_endTime.cTime32(), r.repeatPeriod()}; }

}  // namespace

IVRAReminderManager::IVRAReminderManager(AnyReminderObserver& observer, AnyNowNextDataProvider& provider, AnyPersistentStorage& storage)
    : m_observer(observer),
      m_provider(provider),
      m_storage(storage),
      m_startAdvanceWarning(0),
      m_endAdvanceWarning(0),
      m_persistenceEnabled(false),
      m_changed(false),
      m_removedObserver(nullptr),
      m_pollingActive(false),
      m_firstPoll(true),
      m_nextReminderId(FIRST_ID) {}

int IVRAReminderManager::nextReminderId() {
    ZidadMutexLock lock(m_mutex);
    return m_nextReminderId;
}

IVRAReminderManager::~IVRAReminderManager() {
    // The list must be saved before it is cleared, or the stored records would be replaced by an
    // empty list.
    if (m_persistenceEnabled) save();
    m_reminders.clear();
}

bool IVRAReminderManager::initialise() {
    // The mutex comes first because restore locks it.
    if (!m_mutex.initialise()) return false;
    // Only whether the porting layer keeps reminders matters; the stored count is fixed.
    if (ZAZ_SettingsMaxRemindersStorage() >= 1) {
        m_persistenceEnabled = true;
        // The result is ignored on purpose: with nothing stored yet, the manager starts with an
        // empty list and still counts as initialised.
        restore();
    }
    return true;
}

bool IVRAReminderManager::save() {
    if (!m_persistenceEnabled) return false;
    ZidadMutexLock lock(m_mutex);
    // An unchanged list counts as saved, so calling save often costs no writes.
    if (!m_changed) return true;
    bool written = writeListLocked();
    // On failure the list stays marked changed, so the next save tries again.
    if (written) m_changed = false;
    return written;
}

// The stored count never names records that are not yet written: when the list shrinks the header
// goes first and the surplus records are removed; when it grows the header goes last.
bool IVRAReminderManager::writeListLocked() {
    unsigned char header[HEADER_SIZE];
    uint32_t oldCount = 0;
    // Without a readable header carrying the marker the old count stays 0, so all records are
    // written before the header.
    if (m_storage.read(TABLE, HEADER_KEY, 0, HEADER_SIZE, header) && get16(header) == FORMAT_MARKER) oldCount = get32(header + 2);
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(m_reminders.size(), STORAGE_LIMIT));
    put16(header, FORMAT_MARKER);
    put32(header + 2, n);
    // The next id is stored too, so that ids given out before a restart are not given out again
    // after it.
    put32(header + 6, static_cast<uint32_t>(m_nextReminderId));
    bool ok = true;
    // From 5 reminders to 3, the header says 3 before keys 3 and 4 are removed; from 3 to 5, keys
    // 0 to 4 are written before the header says 5. An interruption at any point leaves a count
    // whose records all exist. After the first failure ok stops every further step.
    if (oldCount >= n) {
        ok = m_storage.write(TABLE, HEADER_KEY, 0, HEADER_SIZE, header);
        for (uint32_t key = n; ok && key < oldCount; ++key) ok = m_storage.remove(TABLE, key);
    }
    unsigned char record[RECORD_SIZE];
    for (uint32_t key = 0; ok && key < n; ++key) {
        encode(m_reminders[key].reminder, record);
        ok = m_storage.write(TABLE, key, 0, RECORD_SIZE, record);
    }
    if (ok && oldCount < n) ok = m_storage.write(TABLE, HEADER_KEY, 0, HEADER_SIZE, header);
    return ok;
}

bool IVRAReminderManager::restore() {
    if (!m_persistenceEnabled) return false;
    ZidadMutexLock lock(m_mutex);
    return restoreLocked();
}

// Records are appended to the list, so it has to be empty beforehand or its reminders would appear
// twice. If a record can't be read, those before it stay in the list and the result is false.
bool IVRAReminderManager::restoreLocked() {
    unsigned char header[HEADER_SIZE];
    if (!m_storage.read(TABLE, HEADER_KEY, 0, HEADER_SIZE, header) || get16(header) != FORMAT_MARKER) return false;
    uint32_t count = std::min<uint32_t>(get32(header + 2), STORAGE_LIMIT);
    m_nextReminderId = static_cast<int>(get32(header + 6));
    unsigned char record[RECORD_SIZE];
    for (uint32_t key = 0; key < count; ++key) {
        if (!m_storage.read(TABLE, key, 0, RECORD_SIZE, record)) return false;
        m_reminders.push_back(IVRAReminderTracker(decode(record)));
    }
    return true;
}

void IVRAReminderManager::setReminderRemovedObserver(AnyReminderRemovedObserver* observer) {
    ZidadMutexLock lock(m_mutex);
    m_removedObserver = observer;
}

void IVRAReminderManager::activatePolling(bool active) {
    ZidadMutexLock lock(m_mutex);
    m_pollingActive = active;
}

bool IVRAReminderManager::isPollingActive() {
    ZidadMutexLock lock(m_mutex);
    return m_pollingActive;
}

void IVRAReminderManager::setStartTimeAdvanceWarning(unsigned seconds) {
    ZidadMutexLock lock(m_mutex);
    m_startAdvanceWarning = seconds;
}

void IVRAReminderManager::setEndTimeAdvanceWarning(unsigned seconds) {
    ZidadMutexLock lock(m_mutex);
    m_endAdvanceWarning = seconds;
}

bool IVRAReminderManager::add(IVRAReminder& reminder) {
    if (reminder.m_endTime <= reminder.m_startTime) return false;
    ZidadMutexLock lock(m_mutex);
    // Only so many reminders are stored; one more would vanish at the next restart.
    if (m_reminders.size() >= static_cast<size_t>(STORAGE_LIMIT)) return false;
    // The id is written into the caller's reminder as well, which is how the caller learns it.
    reminder.m_reminderId = m_nextReminderId++;
    // The new entry goes before the first one that starts later, so reminders with equal starts
    // stay in order of arrival. queryIndex and queryNextReminderStartTime stop early on the
    // strength of this order.
    auto later = std::find_if(m_reminders.begin(), m_reminders.end(),
                              [&](const IVRAReminderTracker& t) { return t.reminder.m_startTime > reminder.m_startTime; });
    m_reminders.insert(later, IVRAReminderTracker(reminder));
    m_changed = true;
    return true;
}

bool IVRAReminderManager::edit(int id, IVRAReminder& reminder) {
    if (reminder.m_endTime <= reminder.m_startTime) return false;
    ZidadMutexLock lock(m_mutex);
    for (IVRAReminderTracker& t : m_reminders) {
        if (t.reminder.m_reminderId != id) continue;
        reminder.m_reminderId = id;
        // Only the reminder is replaced: the tracker keeps its poll state and its place in the
        // list. After a change of start time, sortRemindersArray has to restore the order that the
        // searches rely on.
        t.reminder = reminder;
        m_changed = true;
        return true;
    }
    return false;
}

bool IVRAReminderManager::setPartiallyRecorded(int id, bool partial) {
    ZidadMutexLock lock(m_mutex);
    for (IVRAReminderTracker& t : m_reminders) {
        if (t.reminder.m_reminderId != id) continue;
        if (t.reminder.m_bookingByte3 != partial) m_changed = true;
        t.reminder.m_bookingByte3 = partial;
        return true;
    }
    return false;
}

bool IVRAReminderManager::remove(int index) {
    int id = 0;
    AnyReminderRemovedObserver* observer = nullptr;
    {
        ZidadMutexLock lock(m_mutex);
        if (index < 0 || index >= static_cast<int>(m_reminders.size())) return false;
        id = m_reminders[static_cast<size_t>(index)].reminder.m_reminderId;
        m_reminders.erase(m_reminders.begin() + index);
        m_changed = true;
        // The observer is copied under the lock but called after its release, so that it can call
        // back into the manager without meeting a held mutex. By then the reminder is gone and the
        // later indexes have moved down by one.
        observer = m_removedObserver;
    }
    if (observer != nullptr) observer->reminderEventRemoved(id);
    return true;
}

void IVRAReminderManager::sortRemindersArray() {
    ZidadMutexLock lock(m_mutex);
    auto before = [](const IVRAReminderTracker& a, const IVRAReminderTracker& b) {
        if (a.reminder.m_startTime != b.reminder.m_startTime) return a.reminder.m_startTime < b.reminder.m_startTime;
        // A lower conflict class comes first among equal starts. Heap sort is not stable, so
        // reminders equal in both may change places.
        return a.reminder.m_conflictClass < b.reminder.m_conflictClass;
    };
    std::make_heap(m_reminders.begin(), m_reminders.end(), before);
    std::sort_heap(m_reminders.begin(), m_reminders.end(), before);
}

void IVRAReminderManager::resetBlankDataCounter() {
    ZidadMutexLock lock(m_mutex);
    for (IVRAReminderTracker& t : m_reminders) t.missingDataCount = 0;
}

int IVRAReminderManager::queryTotal() {
    ZidadMutexLock lock(m_mutex);
    return static_cast<int>(m_reminders.size());
}

bool IVRAReminderManager::getReminderByIndex(int index, IVRAReminder& out) {
    ZidadMutexLock lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_reminders.size())) return false;
    out = m_reminders[static_cast<size_t>(index)].reminder;
    return true;
}

bool IVRAReminderManager::getReminderByUniqueId(int id, IVRAReminder& out) {
    ZidadMutexLock lock(m_mutex);
    for (const IVRAReminderTracker& t : m_reminders) {
        if (t.reminder.m_reminderId == id) {
            out = t.reminder;
            return true;
        }
    }
    return false;
}

int IVRAReminderManager::queryIndexFromId(int id) {
    ZidadMutexLock lock(m_mutex);
    for (size_t i = 0; i < m_reminders.size(); ++i) {
        if (m_reminders[i].reminder.m_reminderId == id) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The event id, name and repeat frequency are not compared, so bookings that differ only in those
// count as the same.
bool sameBooking(const IVRAReminder& a, const IVRAReminder& b) {
    return a.m_serviceHandle == b.m_serviceHandle && a.m_startTime == b.m_startTime && a.m_endTime == b.m_endTime &&
           a.m_conflictClass == b.m_conflictClass && a.m_reminderStyle == b.m_reminderStyle;
}

}  // namespace

// Relies on start-time order: stops at the first reminder that starts after the given one.
int IVRAReminderManager::queryIndex(const IVRAReminder& reminder) {
    ZidadMutexLock lock(m_mutex);
    for (size_t i = 0; i < m_reminders.size(); ++i) {
        const IVRAReminder& r = m_reminders[i].reminder;
        if (r.m_startTime > reminder.m_startTime) break;
        if (sameBooking(r, reminder)) return static_cast<int>(i);
    }
    return -1;
}

int IVRAReminderManager::queryUniqueId(const IVRAReminder& reminder) {
    int index = queryIndex(reminder);
    IVRAReminder found;
    return index >= 0 && getReminderByIndex(index, found) ? found.m_reminderId : -1;
}

bool IVRAReminderManager::doesReminderMatch(int index, const IVRAReminder& reminder) {
    ZidadMutexLock lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_reminders.size())) return false;
    return sameBooking(m_reminders[static_cast<size_t>(index)].reminder, reminder);
}

bool IVRAReminderManager::isPotentialConflictingReminder(const IVRAReminder* reminder) {
    return reminder != nullptr && reminder->m_conflictClass < 3;
}

// ---- Poll ----

void IVRAReminderManager::start(IVRAReminder& r) {
    // The state is set before the observer is called, so the observer sees the reminder as
    // started. It gets a pointer to the list's own entry, with the manager's mutex held.
    r.m_state = IVRAReminder::STARTED;
    int genre = m_observer.getGenreForEvent(r.m_serviceHandle, r.m_eventId);
    // A genre of 0 means none was found and leaves the earlier value alone.
    if (genre != 0) r.m_genre = static_cast<int16_t>(genre);
    m_observer.reminderEventStarting(&r);
}

void IVRAReminderManager::finish(IVRAReminder& r) {
    // The entry stays in the list as finished. An observer must not add or remove reminders from
    // inside this call, because poll is walking the vector and its references would become
    // invalid.
    r.m_state = IVRAReminder::FINISHED;
    m_observer.reminderEventFinishing(&r);
}

void IVRAReminderManager::poll(const DateTime& now, int) {
    ZidadMutexLock lock(m_mutex);
    for (IVRAReminderTracker& t : m_reminders) pollOne(t, now.cTime32());
    // Cleared only after the whole list has been polled, so every reminder gets the first-poll
    // treatment of finished entries.
    m_firstPoll = false;
}

void IVRAReminderManager::pollOne(IVRAReminderTracker& t, unsigned nowSeconds) {
    IVRAReminder& r = t.reminder;
    // Signed 64-bit values keep the sums and comparisons below from wrapping.
    const int64_t now = nowSeconds;
    const int64_t begins = r.m_startTime.cTime32();
    // A reminder too far ahead is left alone, which also saves asking for its now/next data.
    if (begins > now + LOOK_AHEAD) return;
    const bool following = !r.m_ignoreEventTracking && r.m_eventId != 0;
    int presentId = 0;
    bool dataLost = false;
    if (following) {
        ServiceEvent present, next;
        if (m_provider.queryNowNext(r.m_serviceHandle, present, next) && present.id() != 0) {
            presentId = static_cast<int>(present.id());
            t.missingDataCount = 0;
            if (presentId == r.m_eventId) {
                // Once the followed event has been seen as present, its successor is remembered,
                // since the successor's start is what marks the end later. A poll without a next
                // event keeps the successor already known.
                t.eventSeenRunning = true;
                if (next.id() != 0) t.followingEventId = static_cast<int>(next.id());
            }
        } else {
            // A gap in the data shorter than the limit decides nothing: the reminder stays as it
            // is until the next poll.
            if (++t.missingDataCount < MISSING_DATA_POLLS) return;
            // Held one below the limit, so that each further poll without data counts as lost at
            // once, until data arrives and sets the count back to 0.
            t.missingDataCount = MISSING_DATA_POLLS - 1;
            dataLost = true;
        }
    }
    // The warning brings the end forward: with 60 seconds, a reminder that ends at 1000 counts as
    // ended from 940 on.
    const int64_t endWarning = now + m_endAdvanceWarning;
    auto ended = [&] { return static_cast<int64_t>(r.m_endTime.cTime32()) <= endWarning; };
    // A followed event may overrun its booked end, so only an end more than LOOK_AHEAD seconds in
    // the past counts here.
    auto endedLongAgo = [&] { return static_cast<int64_t>(r.m_endTime.cTime32()) + LOOK_AHEAD < now; };

    // Past the data check above, these two styles are decided by the booked times alone, even when
    // an event is followed.
    if (r.m_reminderStyle == IVRAReminder::STYLE_WAKE_UP || r.m_reminderStyle == IVRAReminder::STYLE_EXACT) {
        if (r.m_state == IVRAReminder::FINISHED && !m_firstPoll) return;
        // With a warning of 120 seconds and a start at 1000, a wake-up is due at 880 but an exact
        // start only at 1000.
        int64_t due = r.m_reminderStyle == IVRAReminder::STYLE_EXACT ? now : now + m_startAdvanceWarning;
        // The end is tested before the start, so a reminder that is already over is finished
        // without ever being started.
        if (ended()) {
            finish(r);
        } else if (r.m_state == IVRAReminder::PENDING && begins <= due) {
            start(r);
        }
        return;
    }
    switch (r.m_state) {
        case IVRAReminder::PENDING:
            // With data at hand the event itself decides: the reminder starts when the event
            // becomes present, be it earlier or later than booked. An event that never appears
            // finishes it long after the booked end.
            if (following && !dataLost) {
                if (endedLongAgo()) {
                    finish(r);
                } else if (presentId == r.m_eventId) {
                    start(r);
                }
            } else if (ended()) {
                finish(r);
            } else if (begins <= now + m_startAdvanceWarning) {
                start(r);
            }
            break;
        case IVRAReminder::STARTED:
            if (following && dataLost) {
                // The followed event can no longer be seen: run on by the booked end, longer.
                r.m_endTime.increment(LOST_DATA_EXTENSION);
                // With tracking off the later polls go by the booked end, so the extension is
                // added only once.
                r.m_ignoreEventTracking = true;
                if (ended()) finish(r);
            } else if (following && t.eventSeenRunning) {
                // A different present event is not enough to finish: it must be the known
                // successor, so an unexpected event in between does not end the reminder early.
                // With no successor known, the id 0 never matches, since a present event's id is
                // not 0 here.
                if (t.followingEventId == presentId || endedLongAgo()) finish(r);
            } else if (ended()) {
                // This also covers a followed event that was not seen running since the reminder
                // entered the list: the booked end then decides.
                finish(r);
            }
            break;
        case IVRAReminder::FINISHED:
            // A reminder restored as finished is reported once more on the first poll, so that the
            // observer hears of it after a restart.
            if (m_firstPoll && ended()) finish(r);
            break;
        default:
            break;
    }
}

// ---- Queries ----

bool IVRAReminderManager::queryAreVisibleReminders() {
    ZidadMutexLock lock(m_mutex);
    return std::any_of(m_reminders.begin(), m_reminders.end(), [](const IVRAReminderTracker& t) { return t.reminder.m_shown != 0; });
}

bool IVRAReminderManager::isReminderScheduledForService(int serviceHandle) {
    IVRAReminder r;
    // getReminderByIndex returns false past the last index, which ends the loop. Each call takes
    // the mutex by itself, so the list is not held still between two steps.
    for (int i = 0; getReminderByIndex(i, r); ++i) {
        if (r.m_serviceHandle == serviceHandle) return true;
    }
    return false;
}

bool IVRAReminderManager::getWakeUpReminder(IVRAReminder& out, IVRAReminder::RepeatFrequency frequency) {
    ZidadMutexLock lock(m_mutex);
    // The first match in list order is returned; further wake-ups of that frequency are not
    // considered.
    for (const IVRAReminderTracker& t : m_reminders) {
        if (t.reminder.m_reminderStyle == IVRAReminder::STYLE_WAKE_UP && t.reminder.m_repeatFrequency == frequency) {
            out = t.reminder;
            return true;
        }
    }
    return false;
}

int IVRAReminderManager::getWakeUpReminderId(IVRAReminder::RepeatFrequency frequency) {
    IVRAReminder r;
    return getWakeUpReminder(r, frequency) ? r.m_reminderId : -1;
}

DateTime IVRAReminderManager::queryFirstReminderStartTime(int trackedAdvance, int untrackedAdvance) {
    ZidadMutexLock lock(m_mutex);
    bool found = false;
    int64_t best = 0;
    for (const IVRAReminderTracker& t : m_reminders) {
        const IVRAReminder& r = t.reminder;
        // The two advances differ, so list order does not give the earliest result and the whole
        // list is read. A tracked start of 1000 with an advance of 300 gives 700 and beats an
        // untracked start of 900 with an advance of 0.
        int64_t start = static_cast<int64_t>(r.m_startTime.cTime32()) - (r.m_ignoreEventTracking ? untrackedAdvance : trackedAdvance);
        if (!found || start < best) best = start;
        found = true;
    }
    return found ? DateTime(static_cast<unsigned>(best)) : DateTime::invalid;
}

// No fixed horizon: the first reminder found sets the best, whatever its date.
DateTime IVRAReminderManager::queryNextReminderStartTime(DateTime t, bool) {
    ZidadMutexLock lock(m_mutex);
    const int64_t after = t.cTime32();
    bool found = false;
    int64_t best = 0;
    for (const IVRAReminderTracker& tracker : m_reminders) {
        const IVRAReminder& r = tracker.reminder;
        const int64_t begins = r.m_startTime.cTime32();
        const int64_t period = r.repeatPeriod();
        if (period == 0 && static_cast<int64_t>(r.m_endTime.cTime32()) < after) continue;
        // No occurrence comes before its reminder's first start, and the later entries start later
        // still, so none of them can beat the best.
        if (found && begins > best) break;
        int64_t next = begins;
        // Moves to the first occurrence strictly after t: from 1000 with a period of 86400 and t =
        // 100000, 99000 / 86400 + 1 = 2 periods give 173800. If t is itself an occurrence, the
        // next one is taken, so a caller that feeds the result back in always advances.
        if (period != 0 && next <= after) next += ((after - next) / period + 1) * period;
        if (next > after && (!found || next < best)) {
            best = next;
            found = true;
        }
    }
    // An occurrence that no longer fits in 32 bits is reported as none rather than cut short.
    return found && best <= 0xFFFFFFFFll ? DateTime(static_cast<unsigned>(best)) : DateTime::invalid;
}

// [start, end); a reminder that repeats daily, or weekly on t's weekday, and started before t
// runs at t when t's time of day lies within its times of day.
bool IVRAReminderManager::runningAt(const IVRAReminder& r, DateTime t) const {
    bool byTimeOfDay = r.m_startTime < t && (r.m_repeatFrequency == IVRAReminder::DAILY ||
                                             (r.m_repeatFrequency == IVRAReminder::WEEKLY && r.m_startTime.dayOfWeek() == t.dayOfWeek()));
    if (byTimeOfDay) {
        // A daily reminder from 20:00 to 21:00, asked about 20:30 on a later day, compares 72000
        // <= 73800 < 75600 and is running.
        unsigned now = t.secondsSinceMidnight();
        return r.m_startTime.secondsSinceMidnight() <= now && now < r.m_endTime.secondsSinceMidnight();
    }
    return r.m_startTime <= t && t < r.m_endTime;
}

int IVRAReminderManager::queryNumberOfActiveReminders(DateTime t, bool allStyles, int style, bool) {
    return activeRemindersWithout(t, allStyles, style, std::set<int>());
}

int IVRAReminderManager::activeRemindersWithout(DateTime t, bool allStyles, int style, const std::set<int>& leftOut) {
    ZidadMutexLock lock(m_mutex);
    int count = 0;
    for (const IVRAReminderTracker& tracker : m_reminders) {
        if (!allStyles && tracker.reminder.m_reminderStyle != style) continue;
        // The ids in leftOut let a caller count as if those reminders were not in the list.
        if (leftOut.count(tracker.reminder.m_reminderId) != 0) continue;
        if (runningAt(tracker.reminder, t)) ++count;
    }
    return count;
}

int IVRAReminderManager::queryMaxConcurrentReminders(const IVRAReminder& candidate, bool allStyles, int style, bool) {
    return queryMaxConcurrentReminders(candidate, allStyles, style, std::set<int>());
}

int IVRAReminderManager::queryMaxConcurrentReminders(const IVRAReminder& candidate, bool allStyles, int style, const std::set<int>& leftOut) {
    const unsigned duration = candidate.m_endTime > candidate.m_startTime ? candidate.duration() : 0;
    if (duration == 0) return 0;
    const unsigned period = candidate.repeatPeriod();
    // A repeating candidate is tested at every occurrence from its first start up to 31 days
    // later: 32 times when daily, 5 times when weekly. One that does not repeat is tested once.
    const unsigned lastOffset = period == 0 ? 0 : 31 * IVRAReminder::DAY_SECONDS;
    int most = 0;
    for (unsigned offset = 0; offset <= lastOffset; offset += (period == 0 ? 1 : period)) {
        const DateTime begin(candidate.m_startTime.cTime32() + offset);
        const DateTime end(begin.cTime32() + duration);
        // The number running can only rise where a reminder starts, so the candidate's start and
        // the later starts within it are enough. For a candidate from 100 to 200 with others from
        // 50 to 120 and 150 to 300, one other runs at 100 and one at 150.
        for (DateTime instant = begin; instant.cTime32() != 0 && instant < end; instant = queryNextReminderStartTime(instant)) {
            // The candidate itself is the added 1, so a result of 1 means that nothing else runs
            // during it. In the example above the result is 2, although three reminders are
            // involved.
            most = std::max(most, activeRemindersWithout(instant, allStyles, style, leftOut) + 1);
        }
    }
    return most;
}

// With n = 0 it returns the number of conflicts and leaves out alone; with n > 0 it copies the nth
// conflict, counted from 1, and returns n, or -1 if there are fewer. Ids are not compared, so a
// candidate that is already in the list conflicts with itself.
int IVRAReminderManager::privateQueryConflict(const IVRAReminder& candidate, IVRAReminder& out, int n) {
    ZidadMutexLock lock(m_mutex);
    const Span c = spanOf(candidate);
    int count = 0;
    for (const IVRAReminderTracker& t : m_reminders) {
        const IVRAReminder& x = t.reminder;
        if (x.m_reminderStyle == IVRAReminder::STYLE_WAKE_UP || x.m_conflictClass >= 3) continue;
        const Span s = spanOf(x);
        bool conflict = c.period == 0 && s.period == 0 ? overlaps(c, s) : repeatingOverlap(c, s);
        if (!conflict) continue;
        ++count;
        if (n > 0 && count == n) {
            out = x;
            return n;
        }
    }
    return n == 0 ? count : -1;
}

int IVRAReminderManager::queryConflicts(const IVRAReminder& candidate) {
    IVRAReminder unused;
    return privateQueryConflict(candidate, unused, 0);
}

bool IVRAReminderManager::queryConflictingReminder(const IVRAReminder& candidate, int n, IVRAReminder& out) {
    // The test of n is needed because 0 would select the counting mode, whose result would pass
    // for a found reminder.
    return n > 0 && privateQueryConflict(candidate, out, n) != -1;
}

bool IVRAReminderManager::isEventAlreadyScheduled(int serviceHandle, int eventId, int& id) {
    ZidadMutexLock lock(m_mutex);
    for (const IVRAReminderTracker& t : m_reminders) {
        const IVRAReminder& r = t.reminder;
        // An event id of 0 stands for no event, so it must not match the reminders that follow
        // none. On false the caller's id is left untouched.
        if (r.m_serviceHandle == serviceHandle && r.m_eventId == eventId && eventId != 0 && r.m_reminderStyle == IVRAReminder::STYLE_FOLLOW) {
            id = r.m_reminderId;
            return true;
        }
    }
    return false;
}

// First a reminder on the candidate's service and of its style that covers the candidate's end
// and either starts no later than the candidate or has started by t while the candidate runs
// past t; failing that, one on the same service and style that follows the same event.
bool IVRAReminderManager::isEventAlreadyScheduled(DateTime t, const IVRAReminder& c, int& id) {
    IVRAReminder x;
    // The whole list is searched by time before the event ids are tried, so a match by time wins
    // even if it stands later in the list.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; getReminderByIndex(i, x); ++i) {
            if (x.m_serviceHandle != c.m_serviceHandle || x.m_reminderStyle != c.m_reminderStyle) continue;
            // With t = 100, a candidate from 50 to 200 is matched by a reminder from 80 to 200:
            // that one starts later, but it is already running at t and covers the candidate's
            // end.
            bool match = pass == 0 ? x.m_endTime >= c.m_endTime &&
                                         (x.m_startTime <= c.m_startTime || (x.m_startTime <= t && c.m_endTime > t))
                                   : x.m_eventId == c.m_eventId && c.m_eventId != 0;
            if (match) {
                id = x.m_reminderId;
                return true;
            }
        }
    }
    return false;
}

bool IVRAReminderManager::doublesUpOnExistingReminder(const IVRAReminder& c) {
    const bool recording = Profile_IsPVRFeaturesEnabled() == 1;
    const Span cs = spanOf(c);
    IVRAReminder x;
    for (int i = 0; getReminderByIndex(i, x); ++i) {
        // With recording enabled, only bookings on the same service can double up; without it, a
        // reminder on any service counts.
        if (recording && x.m_serviceHandle != c.m_serviceHandle) continue;
        Span xs = spanOf(x);
        // A reminder driven by booked times is compared by its scheduled times, so an end extended
        // during the poll does not widen it here.
        if (x.m_ignoreEventTracking && !x.m_useActualTimes) {
            xs.start = x.m_scheduledStart.cTime32();
            xs.end = x.m_scheduledEnd.cTime32();
        }
        bool doubled;
        if (cs.period != 0 || xs.period != 0) {
            // As soon as either repeats, the styles are not compared, even with recording enabled.
            doubled = repeatingOverlap(cs, xs);
        } else if (recording) {
            doubled = overlaps(cs, xs) && c.m_reminderStyle == x.m_reminderStyle;
        } else {
            // Containment adds only what overlaps misses: an empty span on the other's edge, such
            // as 50 to 50 against 50 to 150.
            bool contains = (xs.start <= cs.start && cs.end <= xs.end) || (cs.start <= xs.start && xs.end <= cs.end);
            doubled = overlaps(cs, xs) || contains;
        }
        if (doubled) return true;
    }
    return false;
}
