// Bounded first-in-first-out queues of three-word messages. Two counters make senders wait for
// free slots and receivers wait for messages. Both counters, the slots and the indices live under
// the one queue mutex, so a send or a receive takes it once; a condition variable per counter
// wakes its waiters, and is signalled only when someone waits on it. Waits are timed on the
// monotonic clock. A sending thread may hold its wake-ups of receivers back for a batch.
#include "utilities/os/zidad_os.h"
#include "utilities/os/zidad_clock.h"

#include <new>
#include <pthread.h>

namespace {

// One side's wait: the threads waiting for its count to leave 0. Guarded by the queue mutex.
struct QueueCounter {
    pthread_cond_t condition;
    unsigned count;
    unsigned waiters;

    bool init(unsigned initial) {
        count = initial;
        waiters = 0;
        return zidad::initMonotonicCondition(&condition) == 0;
    }

    void destroy() { pthread_cond_destroy(&condition); }

    // Takes one unit, waiting for it up to the time-out: -1 without limit, 0 no wait, N at most
    // N ms (deadline already computed). Called and returns with the queue mutex held.
    bool take(pthread_mutex_t* mutex, int timeoutMs, const timespec& deadline) {
        while (count == 0) {
            if (timeoutMs == 0) return false;
            ++waiters;
            int rc = timeoutMs < 0 ? pthread_cond_wait(&condition, mutex)
                                   : pthread_cond_timedwait(&condition, mutex, &deadline);
            --waiters;
            if (rc != 0 && count == 0) return false;
        }
        --count;
        return true;
    }

    // Adds one unit; true when a waiter has to be woken (after the mutex is released).
    bool give() {
        ++count;
        return waiters > 0;
    }
};

// The receivers' wake-ups a thread holds back (ZIDAD_MessageWakeupsHold): the queues it sent to
// whose receivers were waiting, with how many wake-ups each is owed. A queue that finds no room
// here is woken at once.
struct HeldWakeups {
    enum { QUEUES = 16 };
    unsigned depth = 0;
    unsigned count = 0;
    ZIDAD_MessageQueue* queues[QUEUES];
    unsigned owed[QUEUES];
};

thread_local HeldWakeups t_held;

// Notes a wake-up owed to queue's receivers; false when it cannot be held (no hold, or no room).
bool holdWakeup(ZIDAD_MessageQueue* queue) {
    if (t_held.depth == 0) return false;
    for (unsigned i = 0; i < t_held.count; ++i) {
        if (t_held.queues[i] == queue) {
            ++t_held.owed[i];
            return true;
        }
    }
    if (t_held.count == HeldWakeups::QUEUES) return false;
    t_held.queues[t_held.count] = queue;
    t_held.owed[t_held.count] = 1;
    ++t_held.count;
    return true;
}

void wakeHeld();

}  // namespace

struct ZIDAD_MessageQueue {
    unsigned capacity;
    ZIDAD_Message* slots;  // capacity + 1 slots
    unsigned readIndex;
    unsigned writeIndex;
    pthread_mutex_t mutex;
    QueueCounter freeSlots;
    QueueCounter messages;
};

ZIDAD_MessageQueue* ZIDAD_MessageQueueCreate(unsigned capacity) {
    ZIDAD_MessageQueue* queue = new (std::nothrow) ZIDAD_MessageQueue;
    if (queue == nullptr) return nullptr;
    queue->capacity = capacity;
    queue->readIndex = 0;
    queue->writeIndex = 0;
    queue->slots = nullptr;
    if (pthread_mutex_init(&queue->mutex, nullptr) != 0) {
        delete queue;
        return nullptr;
    }
    if (!queue->freeSlots.init(capacity)) {
        pthread_mutex_destroy(&queue->mutex);
        delete queue;
        return nullptr;
    }
    if (!queue->messages.init(0)) {
        queue->freeSlots.destroy();
        pthread_mutex_destroy(&queue->mutex);
        delete queue;
        return nullptr;
    }
    queue->slots = new (std::nothrow) ZIDAD_Message[capacity + 1];
    if (queue->slots == nullptr) {
        queue->messages.destroy();
        queue->freeSlots.destroy();
        pthread_mutex_destroy(&queue->mutex);
        delete queue;
        return nullptr;
    }
    return queue;
}

int ZIDAD_MessageSend(ZIDAD_MessageQueue* queue, const ZIDAD_Message* message, int timeoutMs) {
    if (queue == nullptr || message == nullptr) return 0;
    timespec deadline = {0, 0};
    if (timeoutMs > 0 && !zidad::monotonicDeadline(static_cast<unsigned>(timeoutMs), deadline)) return 0;
    pthread_mutex_lock(&queue->mutex);
    if (queue->freeSlots.count == 0 && t_held.count > 0) {
        // The receivers this thread holds back may be the ones to make room.
        pthread_mutex_unlock(&queue->mutex);
        wakeHeld();
        pthread_mutex_lock(&queue->mutex);
    }
    if (!queue->freeSlots.take(&queue->mutex, timeoutMs, deadline)) {
        pthread_mutex_unlock(&queue->mutex);
        return 0;
    }
    queue->slots[queue->writeIndex] = *message;
    queue->writeIndex = (queue->writeIndex + 1) % (queue->capacity + 1);
    // Woken under the mutex, so that a woken thread that destroys the queue cannot do so while
    // this call still touches it.
    if (queue->messages.give() && !holdWakeup(queue)) pthread_cond_signal(&queue->messages.condition);
    pthread_mutex_unlock(&queue->mutex);
    return 1;
}

namespace {

// Wakes the receivers of every queue the thread holds wake-ups for (those still waiting). Unlike
// a send, it wakes them after letting go of the queue's mutex, so that a woken receiver does not
// run into it and sleep again at once: the holder keeps the queue alive until here.
void wakeHeld() {
    unsigned count = t_held.count;
    t_held.count = 0;
    for (unsigned i = 0; i < count; ++i) {
        ZIDAD_MessageQueue* queue = t_held.queues[i];
        pthread_mutex_lock(&queue->mutex);
        unsigned waiters = queue->messages.waiters;
        pthread_mutex_unlock(&queue->mutex);
        if (waiters > 1 && t_held.owed[i] > 1) {
            pthread_cond_broadcast(&queue->messages.condition);
        } else if (waiters > 0) {
            pthread_cond_signal(&queue->messages.condition);
        }
    }
}

}  // namespace

void ZIDAD_MessageWakeupsHold(void) { ++t_held.depth; }

void ZIDAD_MessageWakeupsRelease(void) {
    if (t_held.depth == 0) return;
    if (--t_held.depth == 0) wakeHeld();
}

int ZIDAD_MessageGet(ZIDAD_MessageQueue* queue, ZIDAD_Message* message, int timeoutMs) {
    if (queue == nullptr || message == nullptr) return 0;
    timespec deadline = {0, 0};
    if (timeoutMs > 0 && !zidad::monotonicDeadline(static_cast<unsigned>(timeoutMs), deadline)) return 0;
    pthread_mutex_lock(&queue->mutex);
    if (!queue->messages.take(&queue->mutex, timeoutMs, deadline)) {
        pthread_mutex_unlock(&queue->mutex);
        return 0;
    }
    *message = queue->slots[queue->readIndex];
    queue->readIndex = (queue->readIndex + 1) % (queue->capacity + 1);
    // Woken under the mutex, so that a woken thread that destroys the queue cannot do so while
    // this call still touches it.
    if (queue->freeSlots.give()) pthread_cond_signal(&queue->freeSlots.condition);
    pthread_mutex_unlock(&queue->mutex);
    return 1;
}

unsigned ZIDAD_MessagePeekNewest(ZIDAD_MessageQueue* queue, ZIDAD_Message* message) {
    if (queue == nullptr || message == nullptr) return 0;
    pthread_mutex_lock(&queue->mutex);
    unsigned slotCount = queue->capacity + 1;
    unsigned queued = (queue->writeIndex + slotCount - queue->readIndex) % slotCount;
    if (queued != 0) *message = queue->slots[(queue->writeIndex + slotCount - 1) % slotCount];
    pthread_mutex_unlock(&queue->mutex);
    return queued;
}

unsigned ZIDAD_MessageGetLast(ZIDAD_MessageQueue* queue, ZIDAD_Message* message) {
    if (queue == nullptr || message == nullptr) return 0;
    pthread_mutex_lock(&queue->mutex);
    unsigned slotCount = queue->capacity + 1;
    unsigned queued = (queue->writeIndex + slotCount - queue->readIndex) % slotCount;
    if (queued != 0) *message = queue->slots[queue->readIndex];
    pthread_mutex_unlock(&queue->mutex);
    return queued;
}

void ZIDAD_MessageQueueDestroy(ZIDAD_MessageQueue* queue) {
    if (queue == nullptr) return;
    pthread_mutex_lock(&queue->mutex);
    delete[] queue->slots;
    queue->slots = nullptr;
    pthread_mutex_unlock(&queue->mutex);
    queue->messages.destroy();
    queue->freeSlots.destroy();
    pthread_mutex_destroy(&queue->mutex);
    delete queue;
}
