/*
 * Builds reminders and gives their repeat period in seconds. The other constructors delegate to
 * the default one, so a field they don't set keeps its default: pending, shown, and driven by
 * booked times.
 */
#include "slx/guide/IVRAReminder.h"

#include "slx/guide/ServiceEvent.h"

IVRAReminder::IVRAReminder()
    : m_repeatFrequency(ONCE),
      m_reminderStyle(STYLE_FOLLOW),
      m_reminderId(0),
      m_serviceHandle(0),
      m_eventId(0),
      m_ignoreEventTracking(true),
      m_genre(0),
      m_state(PENDING),
      m_shown(1),
      m_conflictClass(1),
      m_bookingByte1(true),
      m_bookingByte2(false),
      m_useActualTimes(false),
      m_bookingByte3(false),
      m_bookingFlags(0),
      m_bookingPriority(1),
      m_bookingValue(0) {}

// The event's id is not taken over and tracking stays off. A reminder that is to follow the event
// needs m_eventId set and m_ignoreEventTracking cleared afterwards.
IVRAReminder::IVRAReminder(int serviceHandle, const ServiceEvent& event, RepeatFrequency frequency, ReminderStyle style,
                           const Guidance& guidance)
    : IVRAReminder(serviceHandle, event.startTime(), event.endTime(), frequency, style, guidance) {
    m_eventName = event.name();
    m_eventDescription = event.description();
}

IVRAReminder::IVRAReminder(int serviceHandle, DateTime start, DateTime end, RepeatFrequency frequency, ReminderStyle style,
                           const Guidance& guidance)
    : IVRAReminder() {
    m_serviceHandle = serviceHandle;
    m_startTime = start;
    m_endTime = end;
    // The scheduled times are a second copy, which stays as booked when the end time is later
    // extended.
    m_scheduledStart = start;
    m_scheduledEnd = end;
    m_repeatFrequency = frequency;
    m_reminderStyle = style;
    m_guidance = guidance;
}

IVRAReminder::IVRAReminder(int serviceHandle, DateTime end, ReminderStyle style) : IVRAReminder() {
    m_serviceHandle = serviceHandle;
    m_endTime = end;
    m_reminderStyle = style;
}

unsigned IVRAReminder::repeatPeriod() const {
    switch (m_repeatFrequency) {
        case DAILY: return DAY_SECONDS;
        case WEEKLY: return WEEK_SECONDS;
        // The reminder manager takes a period of 0 as the mark of a reminder that occurs once.
        default: return 0;
    }
}
