// ChipClock: the time of the chip's presentation hardware, in 90 kHz ticks, and the refresh of
// its displays. Decoders present what is due at each refresh; free-running system time clocks
// count this time.
//
// Normally the time is the host's monotonic clock and a thread ("display refresh") runs a refresh
// round on a tick of the REFRESH_INTERVAL_MS grid (the vertical sync) when a listener has work for
// it: each listener says after its round when it wants the next one, and one that is given work
// between rounds (a frame buffer handed over, a decoder or playpump started) asks for a round at
// the next tick with wake(). With nothing to present the thread sleeps. A test can stop the time
// (setManual): it then moves only with advance(), which runs one refresh round on the caller's
// thread, so that what is presented depends only on the data given and the time advanced.
#ifndef PLATFORM_CHIP_CHIPCLOCK_H
#define PLATFORM_CHIP_CHIPCLOCK_H

#include "utilities/WakeSignal.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <vector>

class ChipClock : private ZidadThreadTarget {
public:
    static const uint64_t TICKS_PER_SECOND = 90000;
    enum { REFRESH_INTERVAL_MS = 20 };
    static constexpr uint64_t REFRESH_INTERVAL_TICKS = REFRESH_INTERVAL_MS * TICKS_PER_SECOND / 1000;
    // A listener's answer when it wants no round until it calls wake().
    static constexpr uint64_t NO_ROUND = UINT64_MAX;

    // Called at each refresh round with the chip's time; runs on the refresh thread (or the thread
    // that advances a stopped clock) and must not add or remove listeners. Returns the chip time
    // by which the listener wants the next round (the round runs on the first tick from then), or
    // NO_ROUND. Every listener is called at every round, whoever asked for it.
    class AnyRefreshListener {
    public:
        virtual uint64_t refresh(uint64_t now) = 0;

    protected:
        ~AnyRefreshListener() = default;
    };

    static ChipClock& instance();

    uint64_t now() const;
    // The time, while it runs by itself; false (nothing written) while it stands (setManual).
    bool runningTime(uint64_t* now) const;

    // Adds a listener (starting the refresh thread on first use); false when the thread cannot
    // be started.
    bool addListener(AnyRefreshListener* listener);
    // Once it returns, the listener is not called any more.
    void removeListener(AnyRefreshListener* listener);

    // Stopped (manual) time for tests: the time stands where it is until advance() moves it.
    void setManual(bool manual);
    bool isManual() const;
    // A listener has new work: a round on the next tick (with the time running).
    void wake();
    // The chip time of the next round the listeners asked for; NO_ROUND when none (tests).
    uint64_t plannedRound() const;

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
    // Asks for a round on the first tick at or after time (and after now); m_mutex held.
    void roundByLocked(uint64_t time);

    const std::chrono::steady_clock::time_point m_origin;

    WakeSignal m_wake;  // raised when the next round comes sooner than the thread waits for

    mutable std::mutex m_mutex;  // guards the fields below
    uint64_t m_nextRound;  // chip time of the next round the thread runs; NO_ROUND none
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
