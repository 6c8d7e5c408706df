// IVRAReminderManager: the viewer's reminders. It keeps the list in start-time order, saves it to
// persistent storage (table 6) and restores it at start-up, and, polled by the control task about
// once a second with the broadcast time, tells its observer when a reminder starts and finishes;
// a reminder that follows an EIT event starts when that event becomes present and finishes when
// the event after it does. It also answers the booking and recording code's questions about the
// list: conflicts, double bookings, reminders running at once, the next start, wake-up reminders.
//
// Locking: one mutex guards the list and the flags. Every operation takes it for the time of the
// call; the composite queries take it once per step through the list, so the list may change
// between steps. The poll calls the observer and the now/next provider with the mutex held (they
// must not call back into the manager); the removed-observer is told after it is released.
#ifndef SLX_GUIDE_IVRAREMINDERMANAGER_H
#define SLX_GUIDE_IVRAREMINDERMANAGER_H

#include "slx/guide/AnyReminderPoll.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/DateTime.h"
#include "utilities/ZidadMutex.h"

#include <cstdint>
#include <set>
#include <vector>

class AnyNowNextDataProvider;
class AnyPersistentStorage;
class AnyReminderObserver;
class AnyReminderRemovedObserver;

typedef std::vector<IVRAReminderTracker> ArrayOfIVRAReminderTracker;

class IVRAReminderManager : public AnyReminderPoll {
public:
    enum : uint16_t { TABLE = 6, FORMAT_MARKER = 9 };
    enum : uint32_t { HEADER_KEY = 0xFFFFFFFFu, HEADER_SIZE = 10, RECORD_SIZE = 744 };
    enum : int { STORAGE_LIMIT = 66, FIRST_ID = 100 };
    // A followed reminder waits this many polls without now/next data before its booked times
    // rule; a started one then runs this much longer and stops following.
    enum : int { MISSING_DATA_POLLS = 20, LOST_DATA_EXTENSION = 8000, LOOK_AHEAD = 7200 };

    IVRAReminderManager(AnyReminderObserver& observer, AnyNowNextDataProvider& provider, AnyPersistentStorage& storage);
    // Saves when persistence is enabled.
    ~IVRAReminderManager() override;

    // Creates the mutex; with reminder storage in the porting layer's settings, enables
    // persistence and restores the stored list.
    bool initialise();
    // False when persistence is disabled or a write fails; true when nothing changed. A failed
    // save leaves the list marked changed, so the next save writes again.
    bool save();
    // Reads the stored list (persistence enabled only); false when the header cannot be read or
    // is not this format, or a record cannot be read (the records read before stay).
    bool restore();

    void setReminderRemovedObserver(AnyReminderRemovedObserver* observer);
    void activatePolling(bool active);
    virtual bool isPollingActive();
    void setStartTimeAdvanceWarning(unsigned seconds);
    void setEndTimeAdvanceWarning(unsigned seconds);

    // The reminder gets the next id (written back into it) and goes before the first reminder
    // that starts later. False when the end is not after the start or the list holds as many
    // reminders as can be stored: then no id is taken.
    bool add(IVRAReminder& reminder);
    // Every field of the reminder with that id takes the given values (the id is kept and written
    // back); its place in the list stays.
    bool edit(int id, IVRAReminder& reminder);
    // Only the partially recorded mark of the reminder with that id (under the list's lock, so a
    // change another thread made to its other fields stays); false when no reminder has the id.
    bool setPartiallyRecorded(int id, bool partial);
    virtual bool remove(int index);
    // By start time, ties by conflict class.
    virtual void sortRemindersArray();
    void resetBlankDataCounter();

    int queryTotal();
    bool getReminderByIndex(int index, IVRAReminder& out);
    bool getReminderByUniqueId(int id, IVRAReminder& out);
    int queryIndexFromId(int id);
    int queryIndex(const IVRAReminder& reminder);
    int queryUniqueId(const IVRAReminder& reminder);
    virtual bool doesReminderMatch(int index, const IVRAReminder& reminder);
    virtual bool isPotentialConflictingReminder(const IVRAReminder* reminder);
    void dumpReminderInfo() {}

    // Starts and finishes the reminders that are due at the broadcast time now.
    void poll(const DateTime& now, int transportStreamId) override;

    // Conflict and timing queries.
    bool queryAreVisibleReminders();
    bool isReminderScheduledForService(int serviceHandle);
    bool getWakeUpReminder(IVRAReminder& out, IVRAReminder::RepeatFrequency frequency);
    int getWakeUpReminderId(IVRAReminder::RepeatFrequency frequency);
    DateTime queryFirstReminderStartTime(int trackedAdvance, int untrackedAdvance);
    // The earliest start after t, repeating reminders included; invalid when none.
    DateTime queryNextReminderStartTime(DateTime t, bool unused = false);
    int queryNumberOfActiveReminders(DateTime t, bool allStyles, int style, bool unused = false);
    int queryMaxConcurrentReminders(const IVRAReminder& candidate, bool allStyles, int style, bool unused = false);
    // The same as though the reminders with the ids left out were not booked.
    int queryMaxConcurrentReminders(const IVRAReminder& candidate, bool allStyles, int style, const std::set<int>& leftOut);
    int queryConflicts(const IVRAReminder& candidate);
    // The n-th (from 1) conflicting reminder.
    bool queryConflictingReminder(const IVRAReminder& candidate, int n, IVRAReminder& out);
    bool isEventAlreadyScheduled(int serviceHandle, int eventId, int& id);
    bool isEventAlreadyScheduled(DateTime t, const IVRAReminder& candidate, int& id);
    bool doublesUpOnExistingReminder(const IVRAReminder& candidate);

    // The next id to be given (saved with the list; the receiver has one manager).
    int nextReminderId();

private:
    IVRAReminderManager(const IVRAReminderManager&) = delete;
    IVRAReminderManager& operator=(const IVRAReminderManager&) = delete;

    bool writeListLocked();
    bool restoreLocked();
    void start(IVRAReminder& reminder);
    void finish(IVRAReminder& reminder);
    void pollOne(IVRAReminderTracker& tracker, unsigned now);
    bool runningAt(const IVRAReminder& reminder, DateTime t) const;
    int activeRemindersWithout(DateTime t, bool allStyles, int style, const std::set<int>& leftOut);
    int privateQueryConflict(const IVRAReminder& candidate, IVRAReminder& out, int n);

    ArrayOfIVRAReminderTracker m_reminders;
    AnyReminderObserver& m_observer;
    AnyNowNextDataProvider& m_provider;
    AnyPersistentStorage& m_storage;
    ZidadMutex m_mutex;
    unsigned m_startAdvanceWarning;
    unsigned m_endAdvanceWarning;
    bool m_persistenceEnabled;
    bool m_changed;
    AnyReminderRemovedObserver* m_removedObserver;
    bool m_pollingActive;
    // True until the end of the first poll: finished reminders are looked at once more then.
    bool m_firstPoll;

    int m_nextReminderId;
};

#endif
