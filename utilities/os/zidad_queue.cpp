// Bounded first-in-first-out queues of three-word messages. Two counters make senders wait for
// free slots and receivers wait for messages without holding the queue mutex, which is held only
// while one message is copied and an index moves. Waits are timed on the monotonic clock.
#include "utilities/os/zidad_os.h"
#include "utilities/os/zidad_clock.h"

#include <new>
#include <pthread.h>

namespace {

// A counting wait with a time-out: -1 without limit, 0 no wait, N at most N ms.
struct QueueCounter {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    unsigned count;

    bool init(unsigned initial) {
        count = initial;
        if (pthread_mutex_init(&mutex, nullptr) != 0) return false;
        if (zidad::initMonotonicCondition(&condition) != 0) {
            pthread_mutex_destroy(&mutex);
            return false;
        }
        return true;
    }

    void destroy() {
        pthread_cond_destroy(&condition);
        pthread_mutex_destroy(&mutex);
    }

    bool wait(int timeoutMs) {
        timespec deadline;
        if (timeoutMs > 0 && !zidad::monotonicDeadline(static_cast<unsigned>(timeoutMs), deadline)) {
            return false;
        }
        pthread_mutex_lock(&mutex);
        while (count == 0) {
            if (timeoutMs == 0) {
                pthread_mutex_unlock(&mutex);
                return false;
            }
            if (timeoutMs < 0) {
                pthread_cond_wait(&condition, &mutex);
            } else if (pthread_cond_timedwait(&condition, &mutex, &deadline) != 0 && count == 0) {
                pthread_mutex_unlock(&mutex);
                return false;
            }
        }
        count--;
        pthread_mutex_unlock(&mutex);
        return true;
    }

    void post() {
        pthread_mutex_lock(&mutex);
        count++;
        pthread_cond_signal(&condition);
        pthread_mutex_unlock(&mutex);
    }
};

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
    if (!queue->freeSlots.wait(timeoutMs)) return 0;
    pthread_mutex_lock(&queue->mutex);
    queue->slots[queue->writeIndex] = *message;
    queue->writeIndex = (queue->writeIndex + 1) % (queue->capacity + 1);
    pthread_mutex_unlock(&queue->mutex);
    queue->messages.post();
    return 1;
}

int ZIDAD_MessageGet(ZIDAD_MessageQueue* queue, ZIDAD_Message* message, int timeoutMs) {
    if (queue == nullptr || message == nullptr) return 0;
    if (!queue->messages.wait(timeoutMs)) return 0;
    pthread_mutex_lock(&queue->mutex);
    *message = queue->slots[queue->readIndex];
    queue->readIndex = (queue->readIndex + 1) % (queue->capacity + 1);
    pthread_mutex_unlock(&queue->mutex);
    queue->freeSlots.post();
    return 1;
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
