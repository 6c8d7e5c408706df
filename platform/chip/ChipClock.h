// ChipClock: the time of the chip's presentation hardware, in 90 kHz ticks, and the refresh of
// its displays. Decoders present what is due at each refresh; free-running system time clocks
// count this time.
//
// Normally the time is the host's monotonic clock and a thread ("display refresh") runs a refresh
// round every REFRESH_INTERVAL_MS. A test can stop the time (setManual): it then moves only with
// advance(), which runs one refresh round on the caller's thread, so that what is presented
// depends only on the data given and the time advanced.
#ifndef PLATFORM_CHIP_CHIPCLOCK_H
#define PLATFORM_CHIP_CHIPCLOCK_H

#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <vector>

class ChipClock : private ZidadThreadTarget {
public:
    static const uint64_t TICKS_PER_SECOND = 90000;
    enum { REFRESH_INTERVAL_MS = 20 };

    // Called at each refresh round with the chip's time; runs on the refresh thread (or the thread
    // that advances a stopped clock) and must not add or remove listeners.
    class AnyRefreshListener {
    public:
        virtual void refresh(uint64_t now) = 0;

    protected:
        ~AnyRefreshListener() = default;
    };

    static ChipClock& instance();

    uint64_t now() const;

    // Adds a listener (starting the refresh thread on first use); false when the thread cannot
    // be started.
    bool addListener(AnyRefreshListener* listener);
    // Once it returns, the listener is not called any more.
    void removeListener(AnyRefreshListener* listener);

    // Stopped (manual) time for tests: the time stands where it is until advance() moves it.
    void setManual(bool manual);
    bool isManual() const;
    // Moves a stopped clock on by ticks and runs one refresh round on the caller's thread.
    void advance(uint64_t ticks);
    // Runs one refresh round on the caller's thread.
    void refreshNow();

private:
    ChipClock();
    ~ChipClock() = delete;
    ChipClock(const ChipClock&) = delete;
    ChipClock& operator=(const ChipClock&) = delete;

    void threadMain() override;
    void runRound();
    uint64_t nowLocked() const;

    const std::chrono::steady_clock::time_point m_origin;

    mutable std::mutex m_mutex;  // guards the fields below
    std::condition_variable m_wake;
    std::vector<AnyRefreshListener*> m_listeners;
    bool m_manual;
    uint64_t m_manualNow;
    int64_t m_offset;  // added to the host clock's ticks since m_origin
    bool m_threadStarted;
    ZidadThread m_thread;

    std::mutex m_roundMutex;  // held while a refresh round runs
    pthread_t m_roundThread;
    bool m_inRound;  // under m_mutex
};

#endif
