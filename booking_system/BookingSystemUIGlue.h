// BookingSystemUIGlue: the booking system's UI application in the receiver: reminders are set,
// updated, queried and removed in the reminder manager, recordings are erased through the
// recording side's erase function, the time and the HD question come from the functions it is
// given; a recording in progress is stopped and erased once it has ended (recordingEnded). The
// post forms run the same call on a command thread of the glue's own while the caller waits, so
// that a caller holding the UI's attention never runs the reminder work itself; calls of the post
// forms from the command thread itself would wait for themselves and are refused.
#ifndef BOOKING_SYSTEM_BOOKINGSYSTEMUIGLUE_H
#define BOOKING_SYSTEM_BOOKINGSYSTEMUIGLUE_H

#include "booking_system/AnyBookingSystemUIApp.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

class IVRAReminderManager;

class BookingSystemUIGlue : public AnyBookingSystemUIApp {
public:
    typedef std::function<bool(int recordingId)> EraseRecording;
    typedef std::function<DateTime()> CurrentTime;
    typedef std::function<bool(int originalNetworkId, int transportStreamId, int serviceId)> ServiceIsHD;
    // Asks the recorder to stop a recording; whether it took the request.
    typedef std::function<bool(int recordingId)> StopRecording;

    // Without a stop a recording in progress cannot be deleted (the recorder erases no recording
    // that is open).
    BookingSystemUIGlue(IVRAReminderManager& reminders, EraseRecording erase, CurrentTime now, ServiceIsHD isHD,
                        StopRecording stop = StopRecording());
    ~BookingSystemUIGlue() override;

    DateTime getCurrentDateTime() override;
    bool doScheduleReminder(int priority, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) override;
    bool postScheduleReminder(int priority, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) override;
    bool deleteRecording(int reminderId, int recordingId, bool recording) override;
    bool postDeleteRecording(int reminderId, int recordingId, bool recording) override;
    // A recording ended: erased when its deletion waited for its end; whether it was erased.
    bool recordingEnded(int recordingId);
    int queryIndexFromId(int reminderId) override;
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name,
                               UString& description) override;
    bool isServiceHD(int originalNetworkId, int transportStreamId, int serviceId) override;

private:
    BookingSystemUIGlue(const BookingSystemUIGlue&) = delete;
    BookingSystemUIGlue& operator=(const BookingSystemUIGlue&) = delete;

    // Runs the call on the command thread and waits for it; false from that thread itself.
    bool onCommandThread(const std::function<void()>& call);
    void run();

    IVRAReminderManager& m_reminders;
    EraseRecording m_erase;
    CurrentTime m_now;
    ServiceIsHD m_isHD;
    StopRecording m_stopRecording;
    std::mutex m_pendingMutex;  // guards m_pendingDeletions
    std::set<int> m_pendingDeletions;
    std::mutex m_mutex;  // guards m_commands, m_stop and the done flags
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_commands;
    bool m_stop;
    std::thread m_thread;
};

#endif
