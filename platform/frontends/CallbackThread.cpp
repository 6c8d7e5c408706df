#include "platform/frontends/CallbackThread.h"

#include <algorithm>

namespace {

const ZIDAD_TaskPriority kCallbackPriority = 4;

}  // namespace

CallbackThread& CallbackThread::instance() {
    // Never destroyed: front ends may post until the process ends.
    static CallbackThread* thread = new CallbackThread();
    return *thread;
}

CallbackThread::CallbackThread() : m_started(false), m_running(false), m_order(0) {}

void CallbackThread::post(const void* owner, Clock::time_point due, std::function<void()> call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) m_started = m_thread.initialise(this, 0, kCallbackPriority, "frontend callbacks");
    m_calls.push_back(Call{owner, due, m_order++, std::move(call)});
    m_wake.notify_all();
}

void CallbackThread::cancel(const void* owner) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(), [owner](const Call& c) { return c.owner == owner; }),
                  m_calls.end());
    m_wake.notify_all();
}

void CallbackThread::settle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] {
        Clock::time_point now = Clock::now();
        return !m_running && std::none_of(m_calls.begin(), m_calls.end(), [now](const Call& c) { return c.due <= now; });
    });
}

void CallbackThread::threadMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        auto next = std::min_element(m_calls.begin(), m_calls.end(), [](const Call& a, const Call& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        if (next == m_calls.end()) {
            m_wake.wait(lock);
            continue;
        }
        if (next->due > Clock::now()) {
            m_wake.wait_until(lock, next->due);
            continue;
        }
        std::function<void()> call = std::move(next->call);
        m_calls.erase(next);
        m_running = true;
        lock.unlock();
        call();
        lock.lock();
        m_running = false;
        m_wake.notify_all();
    }
}
