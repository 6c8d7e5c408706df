// The data path's packet arena: the parser builds one packet at a time in it, and the cursor
// returns to the base once everything handed out has been freed.
#ifndef MEDIA_FRAMEWORK_TEMPALLOCATOR_H
#define MEDIA_FRAMEWORK_TEMPALLOCATOR_H

#include "media/framework/AnyMemoryAllocator.h"

namespace Media {

class TempAllocator : public AnyMemoryAllocator {
public:
    TempAllocator() = default;
    ~TempAllocator() override;
    bool init(uint32_t bytes) override;
    void* alloc(uint32_t bytes) override;
    void free(void* memory, uint32_t bytes) override;
    void freeAll() override;
    bool isEmpty() override { return m_cursor == m_base; }

private:
    TempAllocator(const TempAllocator&) = delete;
    TempAllocator& operator=(const TempAllocator&) = delete;
    uint8_t* m_cursor = nullptr;
    uint8_t* m_raw = nullptr;
    uint8_t* m_base = nullptr;
    uint8_t* m_end = nullptr;
    uint32_t m_outstanding = 0;
};

}  // namespace Media

#endif
