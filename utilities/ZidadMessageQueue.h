// Owning wrapper of one bounded queue of three-word messages. Time-outs: -1 waits without limit,
// 0 does not wait, a positive value waits at most that many milliseconds.
#ifndef UTILITIES_ZIDADMESSAGEQUEUE_H
#define UTILITIES_ZIDADMESSAGEQUEUE_H

#include "utilities/os/zidad_os.h"

class ZidadMessageQueue {
public:
    ZidadMessageQueue() : m_handle(nullptr) {}
    ~ZidadMessageQueue() { terminate(); }

    // Creates a queue that holds capacity messages; true when created. Call once.
    bool initialise(int capacity);
    // Destroys the queue and whatever it still holds; nobody may wait on it any more.
    void terminate();

    // Queues a copy of message, waiting without limit for room; true when queued.
    bool send(const ZIDAD_Message& message);
    // Queues a copy of message, waiting at most timeoutMs for room; true when queued.
    bool sendTimeout(const ZIDAD_Message& message, int timeoutMs);
    // Takes the next message, waiting without limit; true when one was taken.
    bool receive(ZIDAD_Message& message);
    // Takes the next message within timeoutMs; true when one was taken.
    bool receiveTimeout(ZIDAD_Message& message, int timeoutMs);
    // Peeks: the number of queued messages; when not 0, message is a copy of the oldest one.
    unsigned getLast(ZIDAD_Message& message);
    // Peeks: the number of queued messages; when not 0, message is a copy of the newest one.
    unsigned getNewest(ZIDAD_Message& message);

    bool isInitialised() const { return m_handle != nullptr; }

private:
    ZidadMessageQueue(const ZidadMessageQueue&) = delete;
    ZidadMessageQueue& operator=(const ZidadMessageQueue&) = delete;

    ZIDAD_MessageQueue* m_handle;
};

#endif
