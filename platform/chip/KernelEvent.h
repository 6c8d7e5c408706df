// KernelEvent: the event of the chip kit's kernel interface. set() wakes one waiter or, with
// none, stays set until a wait takes it; a wait that takes it clears it (automatic reset).
// Waits measure their time-out on the monotonic clock.
#ifndef PLATFORM_CHIP_KERNELEVENT_H
#define PLATFORM_CHIP_KERNELEVENT_H

#include <chrono>
#include <condition_variable>
#include <mutex>

class KernelEvent {
public:
    KernelEvent() : m_set(false) {}

    void set() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
        m_wake.notify_one();
    }
    void reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = false;
    }
    // True when the event was taken within timeoutMs (a negative time-out waits without limit).
    bool wait(int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (timeoutMs < 0) {
            m_wake.wait(lock, [this] { return m_set; });
        } else if (!m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; })) {
            return false;
        }
        m_set = false;
        return true;
    }

private:
    KernelEvent(const KernelEvent&) = delete;
    KernelEvent& operator=(const KernelEvent&) = delete;

    std::mutex m_mutex;  // guards m_set
    std::condition_variable m_wake;
    bool m_set;
};

#endif
