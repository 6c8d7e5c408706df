// A bounded queue of untyped pointers (carried in word 1 of a queue message). The queue never
// deletes what the pointers point to: whoever takes a pointer out owns the object again.
#ifndef UTILITIES_ZIDADPOINTERQUEUE_H
#define UTILITIES_ZIDADPOINTERQUEUE_H

#include "utilities/ZidadMessageQueue.h"

class ZidadPointerQueue {
public:
    ZidadPointerQueue() {}

    // Creates a queue that holds capacity pointers; true when created. Call once.
    bool initialise(int capacity) { return m_queue.initialise(capacity); }
    // Destroys the queue; pointers still queued are forgotten.
    void terminate() { m_queue.terminate(); }

    // Queues p, waiting without limit for room; true when queued.
    bool send(void* p);
    // Queues p, waiting at most timeoutMs for room; true when queued.
    bool sendTimeout(void* p, int timeoutMs);
    // The next pointer, waiting without limit; null when the receive failed.
    void* receive();
    // The next pointer into out, waiting without limit; true when one was taken (out null if not).
    bool receive(void*& out);
    // The next pointer into out within timeoutMs; true when one was taken (out null if not).
    bool receiveTimeout(void*& out, int timeoutMs);
    // The next pointer within timeoutMs, or null.
    void* receiveTimeout(int timeoutMs);

    bool isInitialised() const { return m_queue.isInitialised(); }

private:
    ZidadPointerQueue(const ZidadPointerQueue&) = delete;
    ZidadPointerQueue& operator=(const ZidadPointerQueue&) = delete;

    ZidadMessageQueue m_queue;
};

#endif
