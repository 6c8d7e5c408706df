// Packet memory of the data-path framework: the data path's arena for the packet being built and
// each decoder runner's circular block of queued packets.
#ifndef MEDIA_FRAMEWORK_ANYMEMORYALLOCATOR_H
#define MEDIA_FRAMEWORK_ANYMEMORYALLOCATOR_H

#include <cstdint>

namespace Media {

class AnyMemoryAllocator {
public:
    virtual ~AnyMemoryAllocator() = default;
    virtual bool init(uint32_t bytes) = 0;
    // Memory for the request (8-byte aligned) or null.
    virtual void* alloc(uint32_t bytes) = 0;
    virtual void free(void* memory, uint32_t bytes) = 0;
    virtual void freeAll() = 0;
    virtual bool isEmpty() = 0;
};

// Every block takes its request rounded down to a multiple of 8, plus 8 bytes.
inline uint32_t allocatorBlockSize(uint32_t bytes) { return (bytes & ~7u) + 8u; }

}  // namespace Media

#endif
