/*
 * Fills, copies and gives back packets whose record and text are two separate allocations from one
 * allocator. clone gets the size and the constructor of the record from the concrete class, so the
 * copy has the same type as its source.
 */
#include "media/framework/TextSubtitlePacket.h"

#include <cstring>

namespace Media {

bool TextSubtitlePacket::fill(AnyMemoryAllocator* allocator, const uint8_t* text, uint32_t length, uint32_t start, uint32_t end) {
    m_allocator = allocator;
    m_start = start;
    m_end = end;
    m_length = 0;
    m_bodySize = 0;
    m_body = nullptr;
    // An empty text is a success with a null body; false means only that the text did not fit.
    if (length == 0 || text == nullptr) return true;
    m_body = static_cast<uint8_t*>(allocator->alloc(length));
    if (m_body == nullptr) return false;
    std::memcpy(m_body, text, length);
    m_length = length;
    m_bodySize = length;
    return true;
}

AnyRawPacket* TextSubtitlePacket::clone(AnyMemoryAllocator* allocator) {
    if (allocator == nullptr) return nullptr;
    // Body first, then the record: a record that does not fit hands the body straight back.
    uint8_t* body = nullptr;
    if (m_length > 0) {
        body = static_cast<uint8_t*>(allocator->alloc(m_length));
        if (body == nullptr) return nullptr;
        std::memcpy(body, m_body, m_length);
    }
    uint32_t record = recordSize();
    void* memory = allocator->alloc(record);
    if (memory == nullptr) {
        if (body != nullptr) allocator->free(body, m_length);
        return nullptr;
    }
    // The link is not copied: the new packet starts outside any list.
    TextSubtitlePacket* copy = construct(memory);
    copy->m_allocator = allocator;
    copy->m_body = body;
    copy->m_length = m_length;
    copy->m_bodySize = m_length;
    copy->m_start = m_start;
    copy->m_end = m_end;
    return copy;
}

void TextSubtitlePacket::release() {
    // Everything needed afterwards is read first, as the destructor ends the object; recordSize is
    // virtual and must be asked before it too.
    AnyMemoryAllocator* allocator = m_allocator;
    uint8_t* body = m_body;
    uint32_t bodySize = m_bodySize;
    uint32_t record = recordSize();
    this->~TextSubtitlePacket();
    if (allocator == nullptr) return;
    if (body != nullptr) allocator->free(body, bodySize);
    allocator->free(this, record);
}

}  // namespace Media
