/*
 * Queues notices for the control task behind one mutex: the vector holds their order and the set
 * tells whether a pair is already waiting. Both must change together, or a notice would be sent
 * twice or suppressed for good.
 */
#include "slx/guide/EventNoticeSender.h"

#include "slx/acquisition/EventUpdateMessage.h"
#include "utilities/MessageQueue.h"
#include "utilities/NeverFail.h"

void EventNoticeSender::setQueue(MessageQueue* queue) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue = queue;
    if (queue == nullptr) {
        m_pending.clear();
        m_pendingSet.clear();
    }
}

MessageQueue* EventNoticeSender::queue() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue;
}

void EventNoticeSender::notify(const std::vector<int>& handles, int eventType) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_queue == nullptr) return;
    for (int handle : handles) {
        std::pair<int, int> notice(handle, eventType);
        if (m_pendingSet.insert(notice).second) m_pending.push_back(notice);
    }
    flushLocked();
}

void EventNoticeSender::flush() {
    std::lock_guard<std::mutex> lock(m_lock);
    flushLocked();
}

unsigned EventNoticeSender::pendingNotices() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<unsigned>(m_pending.size());
}

void EventNoticeSender::flushLocked() {
    if (m_queue == nullptr) return;
    std::size_t sent = 0;
    for (; sent < m_pending.size(); ++sent) {
        EventUpdateMessage* message = new (quolt::neverFail) EventUpdateMessage(m_pending[sent].first, m_pending[sent].second);
        // The queue owns the message only once it accepts it. After a refusal the pair stays in
        // m_pending, and the next flush builds a new message from it.
        if (!m_queue->send(message, false)) {
            delete message;
            break;
        }
        m_pendingSet.erase(m_pending[sent]);
    }
    // Only the sent front goes: if the third of five is refused, sent is 2 and three remain.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(sent));
}
