// The bounded queue of raw packets in front of an active decoder runner: every queued packet's
// record and body live in the queue's circular block; a copy that finds no room waits until a
// packet is taken or the wait is aborted.
#ifndef MEDIA_FRAMEWORK_RAWPACKETQUEUE_H
#define MEDIA_FRAMEWORK_RAWPACKETQUEUE_H

#include "media/framework/AnyDecoderRunner.h"
#include "media/framework/CircularAllocator.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdint>

namespace Media {

class AnyRawPacket;

class RawPacketQueue {
public:
    enum { REMOVED = 0, NOTHING = 1, END_OF_DATA = 2 };
    RawPacketQueue() = default;
    ~RawPacketQueue();
    bool init(uint32_t bytes);
    // QUEUED, NOT_QUEUED (an empty packet or no copy) or QUEUE_INTERRUPTED.
    int add(AnyRawPacket* packet);
    // Waits for a packet or a wake-up: REMOVED with the packet, END_OF_DATA or NOTHING.
    int remove(AnyRawPacket*& packet);
    void abortAdd();
    void noMoreData();
    void clear();
    int64_t firstPacketPosition();
    bool isEmpty();
    bool isAllocatorEmpty() { return m_allocator.isEmpty(); }

private:
    RawPacketQueue(const RawPacketQueue&) = delete;
    RawPacketQueue& operator=(const RawPacketQueue&) = delete;
    AnyRawPacket* m_first = nullptr;
    AnyRawPacket* m_last = nullptr;
    ZIDAD_Semaphore m_data = nullptr;
    ZIDAD_Semaphore m_room = nullptr;
    ZidadMutex m_lock;
    bool m_initialised = false;
    std::atomic<bool> m_abort{false};
    bool m_endOfData = false;
    CircularAllocator m_allocator;
};

}  // namespace Media

#endif
