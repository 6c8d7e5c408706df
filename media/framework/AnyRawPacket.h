// One timed packet cut from a source by a parser, held in packet memory.
#ifndef MEDIA_FRAMEWORK_ANYRAWPACKET_H
#define MEDIA_FRAMEWORK_ANYRAWPACKET_H

#include <cstdint>

namespace Media {

class AnyMemoryAllocator;

// Times are milliseconds; NO_TIME (all bits set) is no time.
enum : uint32_t { NO_TIME = 0xFFFFFFFFu };
// Stream types (the porting layer's numbering); STREAM_NONE stands for all or none.
enum StreamType { STREAM_VIDEO = 0, STREAM_AUDIO = 1, STREAM_AUDIO_2 = 2, STREAM_AUDIO_3 = 3, STREAM_SUBTITLE = 4, STREAM_OTHER = 5,
                  STREAM_NONE = 6, STREAM_TYPE_COUNT = 6 };

class AnyRawPacket {
public:
    virtual ~AnyRawPacket() = default;
    // A deep copy (record and body) in the given allocator, or null.
    virtual AnyRawPacket* clone(AnyMemoryAllocator* allocator) = 0;
    virtual const uint8_t* body() = 0;
    virtual uint32_t size() = 0;
    virtual int streamType() = 0;
    virtual bool isKey() = 0;
    virtual int codec() = 0;
    virtual int container() = 0;
    virtual uint32_t decodeTime() = 0;
    virtual uint32_t presentationTime() = 0;
    virtual int streamIndex() = 0;
    virtual bool hasDiscontinuity() = 0;
    // The byte offset where the packet starts in the source; -1 when not tracked.
    virtual int64_t position() = 0;
    virtual const void* decodeParams() = 0;
    virtual void setPresentationTime(uint32_t ms) = 0;
    virtual AnyMemoryAllocator* allocator() = 0;
    // The next-packet field used by packet queues.
    virtual AnyRawPacket*& link() = 0;
    // Destroys the packet and hands its record and body back to its allocator.
    virtual void release() = 0;
};

// Packets live in packet memory: they are destroyed and their memory handed back to the
// allocator that holds them, never deleted on the heap.
inline void deleteRawPacket(AnyRawPacket* packet) {
    if (packet != nullptr) packet->release();
}

}  // namespace Media

#endif
