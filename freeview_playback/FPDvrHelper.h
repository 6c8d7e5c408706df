// FreeviewPlayback::FPDvrHelper: what the recording profile's DVR helper does for the booking
// system in a receiver without the playback UI. Once the DVR module is up (its recording drive
// ready) it makes the booking system's UI glue (over the reminder manager, the recording erase,
// the receiver's time and HD question) and starts the booking system with it through the
// profile's factory; until then the booking system refuses every call. The DVR module is asked
// when the helper starts and then on a thread of the helper's own, once per poll interval, until
// the booking system runs; a start that fails (the bookings folders cannot be made) is tried
// again at the next poll.
#ifndef FREEVIEW_PLAYBACK_FPDVRHELPER_H
#define FREEVIEW_PLAYBACK_FPDVRHELPER_H

#include "booking_system/BookingSystemUIGlue.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class AnyFreeviewPlaybackFactory;
class BookingSystem;
class IVRAReminderManager;

namespace FreeviewPlayback {

class FPDvrHelper {
public:
    typedef std::function<bool()> DvrModuleReady;

    FPDvrHelper(AnyFreeviewPlaybackFactory& factory, BookingSystem& bookingSystem, IVRAReminderManager& reminders, DvrModuleReady ready,
                BookingSystemUIGlue::EraseRecording erase, BookingSystemUIGlue::CurrentTime now, BookingSystemUIGlue::ServiceIsHD isHD);
    ~FPDvrHelper();

    // Starts the booking system at once when the DVR module is ready, else polls for it every
    // pollMs.
    bool start(unsigned pollMs = 1000);
    // Ends the polling; the booking system keeps the glue until the helper goes.
    void stop();

    bool bookingSystemStarted() const { return m_started.load(); }
    // The UI glue the booking system was started with (null before).
    AnyBookingSystemUIApp* uiApp() const { return m_started.load() ? m_glue.get() : nullptr; }

private:
    FPDvrHelper(const FPDvrHelper&) = delete;
    FPDvrHelper& operator=(const FPDvrHelper&) = delete;

    // One attempt: whether the booking system runs afterwards.
    bool tryStart();
    void poll(unsigned pollMs);

    AnyFreeviewPlaybackFactory& m_factory;
    BookingSystem& m_bookingSystem;
    DvrModuleReady m_ready;
    std::unique_ptr<BookingSystemUIGlue> m_glue;
    std::atomic<bool> m_started;
    std::mutex m_mutex;  // guards m_stop
    std::condition_variable m_wake;
    bool m_stop;
    std::thread m_thread;
};

}  // namespace FreeviewPlayback

#endif
