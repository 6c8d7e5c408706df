/*
 * Runs queued callbacks one at a time on a single thread, which the first post() starts. One mutex
 * guards the queue and the record of the running call; m_wake tells the thread of work, and m_done
 * tells waitIdle() and cancel() that a call has ended.
 */
#include "platform/chip/ChipNotifier.h"

#include <algorithm>

namespace {

const ZIDAD_TaskPriority kNotifierPriority = 4;

}  // namespace

ChipNotifier& ChipNotifier::instance() {
    // Never destroyed: the thread may still run while the process ends.
    static ChipNotifier* notifier = new ChipNotifier();
    return *notifier;
}

ChipNotifier::ChipNotifier() : m_running(false), m_runningContext(nullptr), m_threadStarted(false), m_threadId() {}

bool ChipNotifier::onOwnThread() const { return m_threadStarted && pthread_equal(m_threadId, pthread_self()); }

void ChipNotifier::post(const ChipCallback& callback) {
    if (callback.function == nullptr) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_threadStarted) {
        m_threadStarted = m_thread.initialise(this, 0, kNotifierPriority, "decoder callbacks");
        if (!m_threadStarted) return;
    }
    m_queue.push_back(callback);
    // Only the step from empty to one entry needs a signal: the thread tests the queue again
    // before it sleeps.
    if (m_queue.size() == 1) m_wake.notify_one();
}

void ChipNotifier::waitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A callback waiting here would wait for its own end.
    if (onOwnThread()) return;
    m_done.wait(lock, [this] { return m_queue.empty() && !m_running; });
}

void ChipNotifier::cancel(void* context) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [context](const ChipCallback& c) { return c.context == context; }),
                  m_queue.end());
    if (onOwnThread()) return;
    m_done.wait(lock, [this, context] { return !(m_running && m_runningContext == context); });
}

void ChipNotifier::threadMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_threadId = pthread_self();
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty(); });
        ChipCallback call = m_queue.front();
        m_queue.pop_front();
        // Set under the same lock as the pop, so waitIdle() cannot see an empty queue and miss
        // this call. The lock is free during the call, so a callback may itself post() or
        // cancel().
        m_running = true;
        m_runningContext = call.context;
        lock.unlock();
        call.function(call.context, call.param);
        lock.lock();
        m_running = false;
        m_runningContext = nullptr;
        m_done.notify_all();
    }
}
