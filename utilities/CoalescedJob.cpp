#include "utilities/CoalescedJob.h"

#include <utility>

bool CoalescedJob::start(std::function<void()> job) {
    if (m_thread.joinable()) return false;
    m_job = std::move(job);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = false;
    }
    m_thread = std::thread([this] { loop(); });
    return true;
}

void CoalescedJob::request() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_pending = true;
    }
    m_wake.notify_all();
}

void CoalescedJob::stop() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool CoalescedJob::stopRequested() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_quit;
}

// A pending request is served before a quit is: the quit ends the loop only once nothing is owed.
void CoalescedJob::loop() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_pending || m_quit; });
        if (!m_pending) return;
        m_pending = false;
        hold.unlock();
        m_job();
        hold.lock();
    }
}
