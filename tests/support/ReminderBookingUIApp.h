// ReminderBookingUIApp: the receiver's booking system UI glue over a real reminder manager, with
// the time and the HD services set by the test: reminders are set, updated, queried and removed
// in the reminder manager, recordings are erased through the DVR side's erase function, and the
// post forms run on the glue's command thread while the caller waits.
#ifndef TESTS_SUPPORT_REMINDERBOOKINGUIAPP_H
#define TESTS_SUPPORT_REMINDERBOOKINGUIAPP_H

#include "booking_system/BookingSystemUIGlue.h"

#include <mutex>
#include <set>

class ReminderBookingUIApp : public BookingSystemUIGlue {
public:
    ReminderBookingUIApp(IVRAReminderManager& reminders, EraseRecording erase, DateTime now)
        : BookingSystemUIGlue(
              reminders, std::move(erase), [this] { return currentTime(); },
              [this](int, int, int serviceId) { return serviceIsHD(serviceId); }),
          m_now(now) {}

    void setNow(DateTime now) {
        std::lock_guard<std::mutex> lock(m_testMutex);
        m_now = now;
    }
    // Services the stand-in takes as HD.
    void setHDServices(std::set<int> serviceIds) {
        std::lock_guard<std::mutex> lock(m_testMutex);
        m_hd = std::move(serviceIds);
    }

private:
    DateTime currentTime() {
        std::lock_guard<std::mutex> lock(m_testMutex);
        return m_now;
    }
    bool serviceIsHD(int serviceId) {
        std::lock_guard<std::mutex> lock(m_testMutex);
        return m_hd.count(serviceId) != 0;
    }

    std::mutex m_testMutex;  // guards m_now and m_hd
    DateTime m_now;
    std::set<int> m_hd;
};

#endif
