// ReminderBookingUIApp: a stand-in for the booking system's UI application until the playback UI
// exists: reminders are set, updated, queried and removed in a real reminder manager, recordings
// are erased through the DVR side's erase function, and the post forms run the same call on a
// command thread of its own while the caller waits, as the UI glue does. Calls of the post forms
// from the command thread itself would wait for themselves and are refused.
#ifndef TESTS_SUPPORT_REMINDERBOOKINGUIAPP_H
#define TESTS_SUPPORT_REMINDERBOOKINGUIAPP_H

#include "booking_system/AnyBookingSystemUIApp.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

class ReminderBookingUIApp : public AnyBookingSystemUIApp {
public:
    typedef std::function<bool(int recordingId)> EraseRecording;

    ReminderBookingUIApp(IVRAReminderManager& reminders, EraseRecording erase, DateTime now)
        : m_reminders(reminders), m_erase(std::move(erase)), m_now(now), m_stop(false), m_thread([this] { run(); }) {}
    ~ReminderBookingUIApp() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void setNow(DateTime now) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = now;
    }
    // Services the stand-in takes as HD.
    void setHDServices(std::set<int> serviceIds) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hd = std::move(serviceIds);
    }

    DateTime getCurrentDateTime() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    bool doScheduleReminder(int, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool) override {
        IVRAReminder existing;
        bool ok = existingReminderId != -1 && m_reminders.getReminderByUniqueId(existingReminderId, existing)
                      ? m_reminders.edit(existingReminderId, reminder)
                      : m_reminders.add(reminder);
        reminderId = ok ? reminder.m_reminderId : -1;
        return ok;
    }
    bool postScheduleReminder(int priority, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) override {
        bool result = false;
        if (!onCommandThread([&] { result = doScheduleReminder(priority, existingReminderId, reminder, reminderId, last); })) return false;
        return result;
    }
    bool deleteRecording(int reminderId, int recordingId, bool) override {
        bool ok = true;
        if (reminderId != -1) {
            int index = m_reminders.queryIndexFromId(reminderId);
            if (index >= 0) ok = m_reminders.remove(index);
        }
        if (recordingId != 0) ok = m_erase(recordingId) && ok;
        return ok;
    }
    bool postDeleteRecording(int reminderId, int recordingId, bool recording) override {
        bool result = false;
        if (!onCommandThread([&] { result = deleteRecording(reminderId, recordingId, recording); })) return false;
        return result;
    }
    int queryIndexFromId(int reminderId) override { return m_reminders.queryIndexFromId(reminderId); }
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString&, UString&) override {
        IVRAReminder r;
        if (!m_reminders.getReminderByUniqueId(reminderId, r)) return true;
        return r.m_eventId != eventId || r.m_startTime != start || r.m_endTime != end;
    }
    bool isServiceHD(int, int, int serviceId) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hd.count(serviceId) != 0;
    }

private:
    // Runs the call on the command thread and waits for it; false from that thread itself.
    bool onCommandThread(std::function<void()> call) {
        if (std::this_thread::get_id() == m_thread.get_id()) return false;
        bool done = false;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_commands.push_back([&] {
            call();
            std::lock_guard<std::mutex> inner(m_mutex);
            done = true;
        });
        m_wake.notify_all();
        m_done.wait(lock, [&] { return done; });
        return true;
    }
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_commands.empty(); });
            if (m_commands.empty()) return;
            std::function<void()> command = std::move(m_commands.front());
            m_commands.pop_front();
            lock.unlock();
            command();
            m_done.notify_all();
            lock.lock();
        }
    }

    IVRAReminderManager& m_reminders;
    EraseRecording m_erase;
    std::mutex m_mutex;  // guards m_now, m_hd, m_commands, m_stop and the done flags
    std::condition_variable m_wake;
    std::condition_variable m_done;
    DateTime m_now;
    std::set<int> m_hd;
    std::deque<std::function<void()>> m_commands;
    bool m_stop;
    std::thread m_thread;
};

#endif
