// The queue of message objects of an active object. A message belongs to its sender until send()
// accepts it, then to the queue, then to the thread that received it, which deletes it after
// handling. Flushing or destroying the queue deletes what it still holds.
//
// Any thread may send; only the owner's thread receives, flushes and destroys the queue, and
// only once no other thread can still send.
#ifndef UTILITIES_MESSAGEQUEUE_H
#define UTILITIES_MESSAGEQUEUE_H

#include "utilities/AnyMessage.h"
#include "utilities/os/zidad_os.h"

class MessageQueue {
public:
    MessageQueue() : m_handle(nullptr) {}
    // Deletes the messages still queued, then destroys the queue.
    ~MessageQueue();

    // Creates the queue of capacity messages; true on success. Call once.
    bool initialise(int capacity);
    // Posts m: blocking waits without limit for room, otherwise a full queue refuses at once.
    // True when queued; on false (null m, no queue, full) the sender still owns m.
    bool send(AnyMessage* m, bool blocking);
    // send(m, true).
    bool blockingSend(AnyMessage* m) { return send(m, true); }
    // The next message within timeoutMs (-1 without limit, 0 no wait), or null; the caller owns it.
    AnyMessage* receive(int timeoutMs);
    // Peeks: returns the number of queued messages and sets m to the oldest (the next receive's
    // result), or to null when the queue is empty. The queue keeps the message.
    unsigned getLast(AnyMessage*& m);
    // Takes every queued message without waiting and deletes it.
    void flush();

    bool isInitialised() const { return m_handle != nullptr; }

private:
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    ZIDAD_MessageQueue* m_handle;
};

#endif
