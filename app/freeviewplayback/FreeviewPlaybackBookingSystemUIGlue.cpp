#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"

#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "utilities/AnyCommand.h"
#include "utilities/QuoltTracer.h"
#include "utilities/SynchronousCommand.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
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

// What the glue shares with the commands its posted calls queued.
struct BookingSystemUIGlue::Gate {
    std::recursive_mutex helperInUse;  // held while the helper runs, and to close
    std::mutex mutex;                  // closed and each posted call's state
    std::condition_variable changed;
    bool closed = false;
};

namespace {

// A posted call's state: whether its command ran the helper, and whether the command is gone.
struct PostedCall {
    bool ran = false;
    bool finished = false;
};

class GatedHelperCommand : public AnyCommand {
public:
    GatedHelperCommand(std::shared_ptr<BookingSystemUIGlue::Gate> gate, std::shared_ptr<PostedCall> call, std::function<void()> work)
        : m_gate(std::move(gate)), m_call(std::move(call)), m_work(std::move(work)) {}
    // Run or dropped, the caller waits no longer.
    ~GatedHelperCommand() override {
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_call->finished = true;
        m_gate->changed.notify_all();
    }
    void execute() override {
        std::lock_guard<std::recursive_mutex> use(m_gate->helperInUse);
        {
            std::lock_guard<std::mutex> lock(m_gate->mutex);
            if (m_gate->closed) return;
        }
        m_work();
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_call->ran = true;
    }

private:
    std::shared_ptr<BookingSystemUIGlue::Gate> m_gate;
    std::shared_ptr<PostedCall> m_call;
    std::function<void()> m_work;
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
    : m_commandThread(std::move(commandThread)), m_onUIThread(std::move(onUIThread)), m_helper(helper), m_control(control),
      m_gate(std::make_shared<Gate>()) {}

void BookingSystemUIGlue::close() {
    std::lock_guard<std::recursive_mutex> use(m_gate->helperInUse);
    std::lock_guard<std::mutex> lock(m_gate->mutex);
    if (m_gate->closed) return;
    m_gate->closed = true;
    m_gate->changed.notify_all();
    trace_output(&s_tracer, 3, 1, 0, trace_string("closed: the helper is called no more\n"));
}

bool BookingSystemUIGlue::callHelper(const std::function<void()>& call) {
    std::lock_guard<std::recursive_mutex> use(m_gate->helperInUse);
    {
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        if (m_gate->closed) return false;
    }
    call();
    return true;
}

bool BookingSystemUIGlue::postToHelper(std::function<void()> call) {
    AnyCommandThread* thread = m_commandThread ? m_commandThread() : nullptr;
    if (thread == nullptr) return false;
    {
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        if (m_gate->closed) return false;
    }
    std::shared_ptr<PostedCall> posted = std::make_shared<PostedCall>();
    // A refused command is deleted at once, which finishes the call.
    thread->enqueueCommand(new GatedHelperCommand(m_gate, posted, std::move(call)));
    std::unique_lock<std::mutex> lock(m_gate->mutex);
    m_gate->changed.wait(lock, [&] { return posted->finished || posted->ran || m_gate->closed; });
    return posted->ran;
}

DateTime BookingSystemUIGlue::getCurrentDateTime() { return m_control.now(); }

// The helper runs on the UI thread only: a direct call from another thread goes the posted way.
bool BookingSystemUIGlue::doScheduleReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) {
    if (m_onUIThread && !m_onUIThread()) return postScheduleReminder(priority, reminderId, reminder, id, save);
    int result = -1;
    callHelper([&] { result = m_helper.scheduleBookingReminder(priority, reminderId, reminder, id, save); });
    return result == 1;
}

bool BookingSystemUIGlue::postScheduleReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) {
    // On the UI thread the posted form would wait for itself.
    if (m_onUIThread && m_onUIThread()) {
        int result = -1;
        callHelper([&] { result = m_helper.scheduleBookingReminder(priority, reminderId, reminder, id, save); });
        return result == 1;
    }
    // The command works on copies, so that one that never runs (or runs after the wait was given
    // up) leaves the caller's as they were.
    struct Copies {
        IVRAReminder reminder;
        int id;
        int result;
        std::string ranOn;
    };
    std::shared_ptr<Copies> copies = std::make_shared<Copies>(Copies{reminder, id, -1, "-"});
    AnyBookingUIHelper& helper = m_helper;
    const bool ran = postToHelper([copies, &helper, priority, reminderId, save] {
        copies->ranOn = threadName();
        copies->result = helper.scheduleBookingReminder(priority, reminderId, copies->reminder, copies->id, save);
    });
    const int result = ran ? copies->result : -1;
    if (ran) {
        reminder = copies->reminder;
        id = copies->id;
    }
    const std::string ranOn = ran ? copies->ranOn : "-";
    trace_output(&s_tracer, 3, 1, 0, trace_string("posted reminder (priority %d, existing %d) from \"%s\" ran on \"%s\": %d\n", priority, reminderId,
                                                  threadName().c_str(), ranOn.c_str(), result));
    return result == 1;
}

bool BookingSystemUIGlue::deleteRecording(int reminderId, int recordingId, bool stopRecording) {
    if (m_onUIThread && !m_onUIThread()) return postDeleteRecording(reminderId, recordingId, stopRecording);
    bool result = false;
    callHelper([&] { result = m_helper.deleteRecording(reminderId, recordingId, stopRecording); });
    return result;
}

bool BookingSystemUIGlue::postDeleteRecording(int reminderId, int recordingId, bool stopRecording) {
    if (m_onUIThread && m_onUIThread()) {
        bool result = false;
        callHelper([&] { result = m_helper.deleteRecording(reminderId, recordingId, stopRecording); });
        return result;
    }
    struct Answer {
        bool result;
        std::string ranOn;
    };
    std::shared_ptr<Answer> answer = std::make_shared<Answer>(Answer{false, "-"});
    AnyBookingUIHelper& helper = m_helper;
    const bool ran = postToHelper([answer, &helper, reminderId, recordingId, stopRecording] {
        answer->ranOn = threadName();
        answer->result = helper.deleteRecording(reminderId, recordingId, stopRecording);
    });
    const bool result = ran && answer->result;
    const std::string ranOn = ran ? answer->ranOn : "-";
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
