#include "utilities/WakeSignal.h"

#include <chrono>

// The waiter is woken with the lock held: once the raise has let go of the lock, it touches the
// signal no more, so whoever takes the lock after it (the owner, before it ends the waiter and
// destroys the signal) is ordered after the whole raise.
void WakeSignal::raise() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_flag = true;
    m_raised.notify_one();
}

bool WakeSignal::wait(int timeoutMs) {
    std::unique_lock<std::mutex> hold(m_lock);
    if (timeoutMs < 0) {
        m_raised.wait(hold, [this] { return m_flag; });
    } else if (!m_raised.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return m_flag; })) {
        return false;
    }
    m_flag = false;
    return true;
}
