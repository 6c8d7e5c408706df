#include "slx/dsmcc/DsmccMessageQueue.h"

#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/ReportError.h"

bool DsmccMessageQueue::sendMessage(const ZIDAD_Message& message, int timeoutMs) {
    if (m_refuseAll.load()) {
        ReportError::reportErrorToDiru(2, static_cast<unsigned>(message.word[0]));
        return false;
    }
    if (message.word[0] == kDsmccSectionArrived) return queued(m_queue.sendTimeout(message, timeoutMs));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) ZIDAD_Sleep(1);
        if (m_queue.sendTimeout(message, timeoutMs)) return queued(true);
    }
    ReportError::reportErrorToDiru(2, static_cast<unsigned>(message.word[0]));
    return false;
}

bool DsmccMessageQueue::receiveMessage(ZIDAD_Message& message, int timeoutMs) {
    return m_queue.receiveTimeout(message, timeoutMs);
}

bool DsmccMessageQueue::queued(bool sent) {
    if (sent) m_queuedCount.fetch_add(1);
    if (sent && m_wake != nullptr) m_wake->raise();
    return sent;
}
