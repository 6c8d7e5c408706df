/*
 * Keeps one one-shot timer that can be started again with its recorded delay and id, and turns its
 * expiry into a queued message.
 */
#include "ivra/TimerServices.h"

#include "utilities/MessageQueue.h"
#include "utilities/NeverFail.h"
#include "utilities/TimeoutWithHandlerMessage.h"

TimerServices::~TimerServices() { cancel(); }

bool TimerServices::start(int id, int delayMs) {
    m_timer = Solvane::setTimer(*this, delayMs, id, false);
    if (m_timer == nullptr) return false;
    m_delayMs = delayMs;
    m_id = id;
    return true;
}

bool TimerServices::restart() {
    cancel();
    m_timer = Solvane::setTimer(*this, m_delayMs, m_id, false);
    return m_timer != nullptr;
}

void TimerServices::timeout(int id) {
    TimeoutWithHandlerMessage* message = new (quolt::neverFail) TimeoutWithHandlerMessage(id, m_handler);
    // A message that the queue accepts is no longer deleted here; a refused one still belongs to
    // this method.
    if (!m_queue->send(message, false)) delete message;
}

void TimerServices::cancel() {
    Solvane::cancelTimer(m_timer);
    m_timer = nullptr;
}
