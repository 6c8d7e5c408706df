// SchedulingHelper: the reminder requests one booking-system operation collects under its data
// mutex and hands to the UI application outside it, never giving the parts of a split event
// (same name) overlapping reminders; then the ids set are written back into the instances.
// Used by one thread at a time.
#ifndef BOOKING_SYSTEM_SCHEDULINGHELPER_H
#define BOOKING_SYSTEM_SCHEDULINGHELPER_H

#include "booking_system/TvaDvbLocator.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <vector>

class AnyBookingSystemUIApp;
class IVRAReminder;
class TxInstanceCollection;

class SchedulingParams {
public:
    enum State { NOT_TRIED = 0, REFUSED = 1, SCHEDULED = 2 };
    // Takes the reminder.
    SchedulingParams(int txInstanceId, int priority, IVRAReminder* reminder, int existingReminderId, const TvaDvbLocator& locator)
        : priority(priority), state(NOT_TRIED), reminderId(-1), reminder(reminder), txInstanceId(txInstanceId),
          existingReminderId(existingReminderId), locator(locator) {}
    ~SchedulingParams();

    int priority;
    int state;
    int reminderId;
    IVRAReminder* reminder;
    int txInstanceId;
    int existingReminderId;
    TvaDvbLocator locator;

private:
    SchedulingParams(const SchedulingParams&) = delete;
    SchedulingParams& operator=(const SchedulingParams&) = delete;
};

typedef std::vector<SchedulingParams*> ArrayOfSchedulingParamsPtr;

class SchedulingHelper {
public:
    // The UI application may be null: every request is then refused.
    explicit SchedulingHelper(AnyBookingSystemUIApp* ui) : m_ui(ui) {}
    ~SchedulingHelper();

    // Takes the reminder; true.
    bool takeReminder(int txInstanceId, int priority, IVRAReminder* reminder, int existingReminderId, const TvaDvbLocator& locator);
    int getNumberToSchedule() const { return static_cast<int>(m_requests.size()); }
    SchedulingParams* getSchedulingParamsAtIndex(int index) const;
    // Hands the requests to the UI application (now: in this thread; else on its command thread).
    void doScheduling(bool now);
    // Writes each request's reminder id into its event; a refused request leaves the event with
    // the id of the reminder it was to update (-1 for a new one).
    void notifyResults(TxInstanceCollection& txInstances);
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name, UString& description);

private:
    SchedulingHelper(const SchedulingHelper&) = delete;
    SchedulingHelper& operator=(const SchedulingHelper&) = delete;

    AnyBookingSystemUIApp* m_ui;
    ArrayOfSchedulingParamsPtr m_requests;
};

#endif
