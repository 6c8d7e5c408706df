#include "ivra/publishers/GuidanceHandler.h"

void GuidanceHandler::guidanceAccepted(bool accepted) {
    if (!m_semaphore.isInitialised()) return;
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_answers;
    if (m_released) {
        // Nobody waits any more: the late answer is dropped; the last one expected ends the handler.
        bool last = m_answers >= m_expected;
        lock.unlock();
        if (last) delete this;
        return;
    }
    if (m_answered) return;
    m_accepted = accepted;
    m_answered = true;
    // Signalled under the lock: a waiter woken otherwise (its time-out, a cancel) may release and
    // delete the handler as soon as the lock is free, so nothing here may touch it after that.
    m_semaphore.signal();
}

bool GuidanceHandler::waitForResponse() {
    if (!m_semaphore.isInitialised()) return false;
    m_semaphore.wait();
    std::lock_guard<std::mutex> lock(m_lock);
    return m_accepted;
}

bool GuidanceHandler::waitForResponse(unsigned timeoutMs, bool& answered) {
    answered = false;
    if (!m_semaphore.isInitialised()) return false;
    m_semaphore.waitTimeout(timeoutMs);
    std::lock_guard<std::mutex> lock(m_lock);
    answered = m_answered;
    return m_answered && m_accepted;
}

void GuidanceHandler::cancelWait() {
    if (!m_semaphore.isInitialised()) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_answered || m_released) return;
    }
    m_semaphore.signal();
}

void GuidanceHandler::release(int expectedAnswers) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_answers >= expectedAnswers) {
        lock.unlock();
        delete this;
        return;
    }
    m_expected = expectedAnswers;
    m_released = true;
}
