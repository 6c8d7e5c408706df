// EventNoticeSender: the now/next and schedule caches' way of telling the control task that the
// events of a service changed (EventUpdateMessage, type 7), without ever waiting for room in the
// task's queue. A notice that the queue refuses is kept, merged with any other kept notice of
// the same service and event type, and sent again at the next chance (the next change, or the
// control task's own flush after it has taken a message), oldest first. So the EIT hub's thread
// never stalls on a full queue while holding the hub and cache locks that the task thread or an
// API caller may wait for, and every changed service is still reported at least once.
//
// Its lock is a leaf: nothing is called under it but the queue's non-blocking send.
#ifndef SLX_EVENTNOTICESENDER_H
#define SLX_EVENTNOTICESENDER_H

#include <mutex>
#include <set>
#include <utility>
#include <vector>

class MessageQueue;

class EventNoticeSender {
public:
    EventNoticeSender() : m_queue(nullptr) {}

    // The queue notices go to; null stops notices and drops the kept ones.
    void setQueue(MessageQueue* queue);
    MessageQueue* queue() const;
    bool hasQueue() const { return queue() != nullptr; }

    // Keeps the notice (once per service and event type) and sends what the queue takes.
    void notify(const std::vector<int>& handles, int eventType);
    // Sends the kept notices, oldest first, until the queue refuses one.
    void flush();
    unsigned pendingNotices() const;

private:
    void flushLocked();

    mutable std::mutex m_lock;
    MessageQueue* m_queue;
    std::vector<std::pair<int, int>> m_pending;  // (handle, event type) in order of arrival
    std::set<std::pair<int, int>> m_pendingSet;
};

#endif
