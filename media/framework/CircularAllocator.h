// The circular block that holds a decoder runner's queued packets: blocks are taken at the head
// and handed back oldest first (the latest block may be handed back at once).
#ifndef MEDIA_FRAMEWORK_CIRCULARALLOCATOR_H
#define MEDIA_FRAMEWORK_CIRCULARALLOCATOR_H

#include "media/framework/AnyMemoryAllocator.h"
#include "utilities/ZidadMutex.h"

namespace Media {

class CircularAllocator : public AnyMemoryAllocator {
public:
    CircularAllocator() = default;
    ~CircularAllocator() override;
    bool init(uint32_t bytes) override;
    void* alloc(uint32_t bytes) override;
    void free(void* memory, uint32_t bytes) override;
    void freeAll() override;
    bool isEmpty() override;
    uint32_t capacity() const { return m_size; }

private:
    CircularAllocator(const CircularAllocator&) = delete;
    CircularAllocator& operator=(const CircularAllocator&) = delete;
    uint32_t m_size = 0;
    bool m_full = false;
    uint8_t* m_raw = nullptr;
    uint8_t* m_base = nullptr;
    uint8_t* m_head = nullptr;
    uint8_t* m_tail = nullptr;
    uint8_t* m_wrapMark = nullptr;
    ZidadMutex m_lock;
};

}  // namespace Media

#endif
