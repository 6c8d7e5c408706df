#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"

#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "utilities/AnyCommand.h"
#include "utilities/QuoltTracer.h"
#include "utilities/SynchronousCommand.h"

#include <pthread.h>

#include <string>


namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/bookingsystemuiglue", false);

// The name of the calling thread ("?" when it has none).
std::string threadName() {
    char name[32] = {0};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == 0) return "?";
    return name;
}

class DeleteRecordingCommand : public AnyCommand {
public:
    DeleteRecordingCommand(AnyBookingUIHelper& helper, int reminderId, int recordingId, bool stop, bool* result, std::string* ranOn)
        : m_helper(helper), m_reminderId(reminderId), m_recordingId(recordingId), m_stop(stop), m_result(result), m_ranOn(ranOn) {}
    void execute() override {
        if (m_ranOn != nullptr) *m_ranOn = threadName();
        *m_result = m_helper.deleteRecording(m_reminderId, m_recordingId, m_stop);
    }

private:
    AnyBookingUIHelper& m_helper;
    int m_reminderId;
    int m_recordingId;
    bool m_stop;
    bool* m_result;
    std::string* m_ranOn;
};

class ScheduleReminderCommand : public AnyCommand {
public:
    ScheduleReminderCommand(AnyBookingUIHelper& helper, int priority, int reminderId, IVRAReminder* reminder, int* id, bool save, int* result,
                            std::string* ranOn)
        : m_helper(helper), m_priority(priority), m_reminderId(reminderId), m_reminder(reminder), m_id(id), m_save(save), m_result(result),
          m_ranOn(ranOn) {}
    void execute() override {
        if (m_ranOn != nullptr) *m_ranOn = threadName();
        *m_result = m_helper.scheduleBookingReminder(m_priority, m_reminderId, *m_reminder, *m_id, m_save);
    }

private:
    AnyBookingUIHelper& m_helper;
    int m_priority;
    int m_reminderId;
    IVRAReminder* m_reminder;
    int* m_id;
    bool m_save;
    int* m_result;
    std::string* m_ranOn;
};

}  // namespace

bool doDeleteRecordingSync(AnyCommandThread& thread, AnyBookingUIHelper& helper, int reminderId, int recordingId, bool stopRecording,
                           std::string* ranOn) {
    bool result = false;
    if (!doSyncCommand(thread, new DeleteRecordingCommand(helper, reminderId, recordingId, stopRecording, &result, ranOn))) return false;
    return result;
}

int doScheduleReminderSync(AnyCommandThread& thread, AnyBookingUIHelper& helper, int priority, int reminderId, IVRAReminder& reminder,
                           int& id, bool save, std::string* ranOn) {
    // The command works on copies, so that a command that never runs leaves the caller's as they were.
    IVRAReminder copy = reminder;
    int copyId = id;
    int result = -1;
    if (!doSyncCommand(thread, new ScheduleReminderCommand(helper, priority, reminderId, &copy, &copyId, save, &result, ranOn))) return -1;
    reminder = copy;
    id = copyId;
    return result;
}

BookingSystemUIGlue::BookingSystemUIGlue(CommandThreadOf commandThread, OnUIThread onUIThread, AnyBookingUIHelper& helper,
                                         AnyBookingGlueControl& control)
    : m_commandThread(std::move(commandThread)), m_onUIThread(std::move(onUIThread)), m_helper(helper), m_control(control) {}

DateTime BookingSystemUIGlue::getCurrentDateTime() { return m_control.now(); }

// The helper runs on the UI thread only: a direct call from another thread goes the posted way.
bool BookingSystemUIGlue::doScheduleReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) {
    if (m_onUIThread && !m_onUIThread()) return postScheduleReminder(priority, reminderId, reminder, id, save);
    return m_helper.scheduleBookingReminder(priority, reminderId, reminder, id, save) == 1;
}

bool BookingSystemUIGlue::postScheduleReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) {
    // On the UI thread the posted form would wait for itself.
    if (m_onUIThread && m_onUIThread()) return m_helper.scheduleBookingReminder(priority, reminderId, reminder, id, save) == 1;
    AnyCommandThread* thread = m_commandThread ? m_commandThread() : nullptr;
    std::string ranOn = "-";
    const int result = thread != nullptr ? doScheduleReminderSync(*thread, m_helper, priority, reminderId, reminder, id, save, &ranOn) : -1;
    trace_output(&s_tracer, 3, 1, 0, trace_string("posted reminder (priority %d, existing %d) from \"%s\" ran on \"%s\": %d\n", priority, reminderId,
                                                  threadName().c_str(), ranOn.c_str(), result));
    return result == 1;
}

bool BookingSystemUIGlue::deleteRecording(int reminderId, int recordingId, bool stopRecording) {
    if (m_onUIThread && !m_onUIThread()) return postDeleteRecording(reminderId, recordingId, stopRecording);
    return m_helper.deleteRecording(reminderId, recordingId, stopRecording);
}

bool BookingSystemUIGlue::postDeleteRecording(int reminderId, int recordingId, bool stopRecording) {
    if (m_onUIThread && m_onUIThread()) return m_helper.deleteRecording(reminderId, recordingId, stopRecording);
    AnyCommandThread* thread = m_commandThread ? m_commandThread() : nullptr;
    std::string ranOn = "-";
    const bool result = thread != nullptr && doDeleteRecordingSync(*thread, m_helper, reminderId, recordingId, stopRecording, &ranOn);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("posted deletion (reminder %d, recording %d, stop %d) from \"%s\" ran on \"%s\": %d\n", reminderId, recordingId,
                              stopRecording, threadName().c_str(), ranOn.c_str(), result));
    return result;
}

int BookingSystemUIGlue::queryIndexFromId(int reminderId) {
    IVRAReminderManager* reminders = m_control.reminders();
    return reminders != nullptr ? reminders->queryIndexFromId(reminderId) : -1;
}

bool BookingSystemUIGlue::reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name,
                                                UString& description) {
    IVRAReminderManager* reminders = m_control.reminders();
    if (reminders == nullptr) return false;
    IVRAReminder reminder;
    if (!reminders->getReminderByUniqueId(reminderId, reminder)) return true;
    if (reminder.m_ignoreEventTracking) return false;
    if (reminder.m_eventId != eventId) return false;
    if (start != reminder.m_startTime || end != reminder.m_endTime) return true;
    if (reminder.m_eventDescription.isEmpty()) return true;
    ServiceEvent event;
    if (!m_control.scheduledEvent(reminder.m_serviceHandle, eventId, event)) return false;
    name = event.name();
    description = event.description();
    if (!(reminder.m_eventName == name) && !name.isEmpty()) return true;
    return !(reminder.m_eventDescription == description) && !description.isEmpty();
}

bool BookingSystemUIGlue::isServiceHD(int originalNetworkId, int transportStreamId, int serviceId) {
    int handle = -1, type = -1;
    if (!m_control.serviceOf(unsigned(originalNetworkId), unsigned(transportStreamId), unsigned(serviceId), handle)) return false;
    return m_control.serviceType(handle, type) && type == AnyBookingGlueControl::SERVICE_TYPE_ADVANCED_CODEC_HD;
}

}  // namespace FreeviewPlayback
