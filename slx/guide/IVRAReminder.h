// IVRAReminder: one viewer's reminder, a timed booking on a service that may follow one EIT event
// so that it starts and ends with the broadcast rather than with its booked times. The booking
// and recording code reads and sets the fields directly; the reminder manager keeps the list.
#ifndef SLX_GUIDE_IVRAREMINDER_H
#define SLX_GUIDE_IVRAREMINDER_H

#include "slx/tables/Guidance.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <cstdint>

class ServiceEvent;

class IVRAReminder {
public:
    enum RepeatFrequency : int32_t { ONCE = 0, DAILY = 1, WEEKLY = 2 };
    // 0 and 1 follow the broadcast event, 2 wakes the receiver, 3 starts exactly at its start.
    enum ReminderStyle : int32_t { STYLE_FOLLOW = 0, STYLE_FOLLOW_ALTERNATIVE = 1, STYLE_WAKE_UP = 2, STYLE_EXACT = 3 };
    enum State : int { PENDING = 0, STARTED = 1, FINISHED = 2 };
    enum : unsigned { DAY_SECONDS = 86400, WEEK_SECONDS = 604800 };

    IVRAReminder();
    // The event's start, end, name and description; the scheduled times are the event's times.
    IVRAReminder(int serviceHandle, const ServiceEvent& event, RepeatFrequency frequency, ReminderStyle style, const Guidance& guidance);
    IVRAReminder(int serviceHandle, DateTime start, DateTime end, RepeatFrequency frequency, ReminderStyle style, const Guidance& guidance);
    // Start time 0, frequency once, cleared guidance.
    IVRAReminder(int serviceHandle, DateTime end, ReminderStyle style);

    int reminderId() const { return m_reminderId; }
    DateTime startTime() const { return m_startTime; }
    DateTime endTime() const { return m_endTime; }
    // Seconds from start to end.
    unsigned duration() const { return m_endTime.cTime32() - m_startTime.cTime32(); }
    int serviceHandle() const { return m_serviceHandle; }
    void setServiceHandle(int handle) { m_serviceHandle = handle; }
    ReminderStyle reminderStyle() const { return m_reminderStyle; }
    // Seconds between occurrences; 0 for a reminder that does not repeat.
    unsigned repeatPeriod() const;

    RepeatFrequency m_repeatFrequency;
    ReminderStyle m_reminderStyle;
    int m_reminderId;
    int m_serviceHandle;
    DateTime m_startTime;
    DateTime m_endTime;
    UString m_eventName;
    UString m_eventDescription;
    // The EIT event followed, 0 for none.
    int m_eventId;
    // True: driven by the booked times only.
    bool m_ignoreEventTracking;
    int16_t m_genre;
    int m_state;
    int m_shown;
    // Below 3: takes part in conflict checks; also the tie-break of the sort.
    int m_conflictClass;
    bool m_bookingByte1;
    bool m_bookingByte2;
    DateTime m_scheduledStart;
    DateTime m_scheduledEnd;
    bool m_useActualTimes;
    // Kept in memory, never saved.
    bool m_bookingByte3;
    uint32_t m_bookingFlags;
    // The priority of the booking behind the reminder (1 the highest); stored as one byte.
    int m_bookingPriority;
    int32_t m_bookingValue;
    Guidance m_guidance;
};

// A reminder in the manager's list, with what the poll learns of its followed event.
struct IVRAReminderTracker {
    IVRAReminderTracker() : missingDataCount(0), eventSeenRunning(false), followingEventId(0) {}
    explicit IVRAReminderTracker(const IVRAReminder& r) : reminder(r), missingDataCount(0), eventSeenRunning(false), followingEventId(0) {}
    IVRAReminder reminder;
    int missingDataCount;
    bool eventSeenRunning;
    int followingEventId;
};

#endif
