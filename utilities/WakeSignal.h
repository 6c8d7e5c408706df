// WakeSignal: wakes one waiting thread that has nothing to do until something is posted to it
// (a message in one of several queues, a job put in a list). A raise sets a flag that stays set
// until the waiter's next wait takes it, so a raise that comes between the waiter's last look at
// its work and its wait is never lost; raises that come together wake it once.
#ifndef UTILITIES_WAKESIGNAL_H
#define UTILITIES_WAKESIGNAL_H

#include <condition_variable>
#include <mutex>

class WakeSignal {
public:
    WakeSignal() = default;

    // Sets the flag and wakes the waiter, if one waits.
    void raise();
    // Waits until the flag is set, at most timeoutMs (-1: without limit), and clears it. True
    // when the flag was set, false when the time ran out.
    bool wait(int timeoutMs);

private:
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    std::mutex m_lock;
    std::condition_variable m_raised;
    bool m_flag = false;  // guarded by m_lock
};

#endif
