/*
 * Passes copies of packets between threads through a linked list whose nodes live in one circular
 * block. add clones the packet, links it at the tail and signals m_data; remove waits on m_data,
 * unlinks the head and signals m_room, on which an add without space waits. m_lock guards the list
 * and the end mark. A wake-up on either semaphore promises nothing, so both sides look again after
 * waking.
 */
#include "media/framework/RawPacketQueue.h"

#include "media/framework/AnyRawPacket.h"
#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("RawPacketQueue", false);
}

RawPacketQueue::~RawPacketQueue() {
    if (m_initialised) clear();
    if (m_data != nullptr) ZIDAD_SemaphoreDestroy(m_data);
    if (m_room != nullptr) ZIDAD_SemaphoreDestroy(m_room);
}

bool RawPacketQueue::init(uint32_t bytes) {
    if (m_initialised) return true;
    if (!m_allocator.init(bytes) || !m_lock.initialise()) return false;
    m_data = ZIDAD_SemaphoreCreate(0);
    m_room = ZIDAD_SemaphoreCreate(0);
    if (m_data == nullptr || m_room == nullptr) return false;
    m_initialised = true;
    return true;
}

int RawPacketQueue::add(AnyRawPacket* packet) {
    if (!m_initialised || packet == nullptr || packet->size() == 0) return NOT_QUEUED;
    // Each add forgets an earlier abort: abortAdd ends a wait in progress, not a later call.
    m_abort = false;
    AnyRawPacket* copy = packet->clone(&m_allocator);
    while (copy == nullptr) {
        // A packet larger than the whole block can never fit.
        if (packet->size() >= m_allocator.capacity()) return NOT_QUEUED;
        ZIDAD_SemaphoreWait(m_room);
        if (m_abort) return QUEUE_INTERRUPTED;
        copy = packet->clone(&m_allocator);
    }
    {
        ZidadMutexLock hold(m_lock);
        copy->link() = nullptr;
        if (m_last == nullptr) {
            m_first = copy;
        } else {
            m_last->link() = copy;
        }
        m_last = copy;
        m_endOfData = false;
    }
    ZIDAD_SemaphoreSignal(m_data);
    return QUEUED;
}

int RawPacketQueue::remove(AnyRawPacket*& packet) {
    packet = nullptr;
    if (!m_initialised) return NOTHING;
    ZIDAD_SemaphoreWait(m_data);
    int answer = NOTHING;
    {
        ZidadMutexLock hold(m_lock);
        if (m_first != nullptr) {
            packet = m_first;
            m_first = packet->link();
            // Both ends become null together, because add tells an empty list by m_last.
            if (m_first == nullptr) m_last = nullptr;
            packet->link() = nullptr;
            answer = REMOVED;
        } else if (m_endOfData) {
            // The end is reported once; a further remove waits again.
            m_endOfData = false;
            answer = END_OF_DATA;
        }
    }
    if (answer == REMOVED) ZIDAD_SemaphoreSignal(m_room);
    return answer;
}

void RawPacketQueue::abortAdd() {
    if (!m_initialised) return;
    // The flag goes up before the signal so that the woken add finds it set.
    m_abort = true;
    ZIDAD_SemaphoreSignal(m_room);
}

void RawPacketQueue::noMoreData() {
    if (!m_initialised) return;
    ZidadMutexLock hold(m_lock);
    // The lock covers both the signal and the flag, so a remove woken between the two cannot look
    // before the flag is set.
    ZIDAD_SemaphoreSignal(m_data);
    m_endOfData = true;
}

void RawPacketQueue::clear() {
    if (!m_initialised) return;
    ZidadMutexLock hold(m_lock);
    m_endOfData = false;
    // One signal more than there are packets: with three queued the count goes from 3 to 4 and the
    // loop takes 3 back, leaving one to wake a waiting remove, which answers NOTHING.
    ZIDAD_SemaphoreSignal(m_data);
    for (AnyRawPacket* p = m_first; p != nullptr;) {
        AnyRawPacket* next = p->link();
        ZIDAD_SemaphoreWaitTimeout(m_data, 0);
        p = next;
    }
    // The records live in the block that is freed as a whole: nothing is destroyed one by one.
    m_first = m_last = nullptr;
    m_allocator.freeAll();
    // A copy waiting for room tries again in the emptied block.
    ZIDAD_SemaphoreSignal(m_room);
}

int64_t RawPacketQueue::firstPacketPosition() {
    if (!m_initialised) return -1;
    ZidadMutexLock hold(m_lock);
    return m_first == nullptr ? -1 : m_first->position();
}

bool RawPacketQueue::isEmpty() {
    if (!m_initialised) return true;
    ZidadMutexLock hold(m_lock);
    return m_first == nullptr;
}

}  // namespace Media
