#include "freeview_playback/FPDvrHelper.h"

#include "booking_system/BookingSystem.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"

#include <chrono>

namespace FreeviewPlayback {

FPDvrHelper::FPDvrHelper(AnyFreeviewPlaybackFactory& factory, BookingSystem& bookingSystem, IVRAReminderManager& reminders,
                         DvrModuleReady ready, BookingSystemUIGlue::EraseRecording erase, BookingSystemUIGlue::CurrentTime now,
                         BookingSystemUIGlue::ServiceIsHD isHD)
    : m_factory(factory), m_bookingSystem(bookingSystem), m_ready(std::move(ready)),
      m_glue(new BookingSystemUIGlue(reminders, std::move(erase), std::move(now), std::move(isHD))), m_started(false), m_stop(false) {}

FPDvrHelper::~FPDvrHelper() { stop(); }

bool FPDvrHelper::start(unsigned pollMs) {
    if (m_thread.joinable() || tryStart()) return true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }
    m_thread = std::thread([this, pollMs] { poll(pollMs); });
    return true;
}

void FPDvrHelper::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool FPDvrHelper::tryStart() {
    if (m_started.load()) return true;
    if (!m_ready || !m_ready()) return false;
    m_factory.initialise(m_glue.get());
    // A booking system that read damaged files still runs (with what it could keep).
    m_started.store(m_bookingSystem.isInitialised());
    return m_started.load();
}

void FPDvrHelper::poll(unsigned pollMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        m_wake.wait_for(lock, std::chrono::milliseconds(pollMs), [this] { return m_stop; });
        if (m_stop) return;
        lock.unlock();
        bool started = tryStart();
        lock.lock();
        if (started) return;
    }
}

}  // namespace FreeviewPlayback
