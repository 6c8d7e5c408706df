// BroadcastClock: the time the simulated broadcast tells, in UTC seconds. A headend whose
// multiplexes carry "clock=" starts it at that time when it goes on air; from then on it runs
// with the PC's steady clock, so that it never runs back. Tests drive it: held at a time of
// their choosing, it stays there until driven on or released, and runs on from there.
#ifndef PLATFORM_FRONTENDS_BROADCASTCLOCK_H
#define PLATFORM_FRONTENDS_BROADCASTCLOCK_H

#include <chrono>
#include <cstdint>
#include <mutex>

class BroadcastClock {
public:
    using Steady = std::chrono::steady_clock;

    BroadcastClock();

    // Starts the clock at utc, now.
    void start(int64_t utc);
    // Stops it: it tells no time until started again.
    void stop();
    // The time now; false when the clock is not running.
    bool now(int64_t& utc) const;
    // The time the clock tells (or told) at when, as now() would then (a moment before the start
    // tells the start); false when the clock is not running.
    bool at(Steady::time_point when, int64_t& utc) const;

    // Holds the clock at utc (tests); it runs again on release() from where it was held.
    void hold(int64_t utc);
    void release();

private:
    mutable std::mutex m_mutex;  // guards every field below
    bool m_running;
    bool m_held;
    int64_t m_startUtc;  // running: the time at m_startedAt; held: the time held
    Steady::time_point m_startedAt;
};

#endif
