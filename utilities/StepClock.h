// StepClock: milliseconds, and the waits counted in them, for logic whose outcome depends on how
// far apart things happen: the remote control's repeat filter and long presses, and below them
// the IR receiver's repeat filter and the frames of the simulated remote.
//
// Normally its time is the monotonic clock (ZIDAD_Time, carried on from where a test left it)
// and a wait lasts as long as it says. A test can stop the time (setManual): it then moves only
// with advance(), which wakes the sleeping threads one at a time, in the order of their moments,
// and after each waits until every thread that waits on the clock has done what its moment let it
// do and waits again. What the logic decides then depends only on the events given and the time
// advanced, however loaded the machine is.
//
// The threads that wait on the clock's signals (and sleep on it) are its participants. Each is
// announced with threadStarting() before it is created, and is counted as busy from then until
// it waits, and again from each wake-up until it waits again or ends (threadEnding); a thread
// blocked on anything but the clock counts as busy. Every signal given is taken by a participant
// some time. Any other thread may sleep on the clock too: a stopped clock wakes it in its turn. All functions may be
// called from any thread; none calls out of the clock.
#ifndef UTILITIES_STEPCLOCK_H
#define UTILITIES_STEPCLOCK_H

#include "utilities/os/zidad_os.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class StepClock {
public:
    // A counting signal given and taken on the clock: a semaphore whose waits a stopped clock can
    // see. Its state is guarded by the clock's lock.
    class Signal {
    public:
        Signal() = default;

    private:
        friend class StepClock;
        Signal(const Signal&) = delete;
        Signal& operator=(const Signal&) = delete;

        unsigned m_count = 0;
        unsigned m_waiters = 0;
    };

    // The one clock of the process; never destroyed.
    static StepClock& instance();

    ZIDAD_Time_t now() const;
    // Returns once the time has reached the moment (at once when it has).
    void sleepUntil(ZIDAD_Time_t moment);
    // Whether a thread sleeps until the moment: a test that stopped the time learns that a wait has
    // begun, and how long it is, before it moves the time on.
    bool hasSleeperUntil(ZIDAD_Time_t moment) const;
    // Takes one count of the signal, waiting while it has none.
    void wait(Signal& signal);
    // Gives the signal one count.
    void give(Signal& signal);

    // A participant thread is about to be created / could not be created after all / ends (the
    // thread itself, after its last wait).
    void threadStarting();
    void threadNotStarted();
    void threadEnding();

    // Stops the time where it is (true), or lets it run on from where it stands (false).
    void setManual(bool manual);
    bool isManual() const;
    // Moves a stopped clock on by ms, waking each sleeper whose moment comes in turn. True once
    // every participant waits again at the new time; false when the clock runs, or when a
    // participant is still busy after a minute (it then stands where it got to).
    bool advance(unsigned ms);

private:
    // A thread in sleepUntil.
    struct Sleeper {
        ZIDAD_Time_t moment;
        uint64_t order;
        bool released;  // woken by advance()
    };

    StepClock() = default;
    ~StepClock() = delete;
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

    ZIDAD_Time_t nowLocked() const;
    void enterWait(bool onSignal);
    void leaveWait();
    bool quietLocked() const;
    bool waitUntilQuiet(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;  // guards the fields below and every Signal's
    std::condition_variable m_changed;
    bool m_manual = false;
    ZIDAD_Time_t m_manualNow = 0;
    ZIDAD_Time_t m_offset = 0;  // added to ZIDAD_Time() while the clock runs
    unsigned m_busy = 0;        // participants not waiting, announced ones included
    unsigned m_unclaimed = 0;   // announced participants that have not waited yet
    uint64_t m_nextOrder = 0;
    std::vector<Sleeper*> m_sleepers;
    std::vector<Signal*> m_waitedSignals;  // signals with a thread waiting on them
};

#endif
