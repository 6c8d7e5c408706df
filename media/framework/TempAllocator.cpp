/*
 * Hands out memory by moving a cursor through one block. Single blocks are not reused: free only
 * counts bytes down, and the cursor returns to the base when the count reaches zero. The count
 * holds the sizes as requested, not as rounded, so a free must pass the same size as its alloc.
 */
#include "media/framework/TempAllocator.h"

#include "utilities/QuoltTracer.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Media {
namespace {
QuoltTracer s_tracer("temp_alloc", false);
}

TempAllocator::~TempAllocator() { delete[] m_raw; }

bool TempAllocator::init(uint32_t bytes) {
    delete[] m_raw;
    uint32_t size = allocatorBlockSize(bytes);
    m_raw = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 8];
    if (m_raw == nullptr) {
        m_cursor = m_base = m_end = nullptr;
        return false;
    }
    uintptr_t start = reinterpret_cast<uintptr_t>(m_raw);
    // Moves the base up by 1 to 8 bytes to a multiple of 8: an address ending in 4 moves by 4, an
    // aligned one by 8. The 8 extra bytes allocated cover this.
    m_base = m_raw + (8 - (start & 7u));
    m_end = m_base + size;
    m_cursor = m_base;
    m_outstanding = 0;
    return true;
}

void* TempAllocator::alloc(uint32_t bytes) {
    if (bytes == 0 || m_raw == nullptr) return nullptr;
    uint32_t need = allocatorBlockSize(bytes);
    if (static_cast<uint32_t>(m_end - m_cursor) <= need) return nullptr;
    void* block = m_cursor;
    m_cursor += need;
    m_outstanding += bytes;
    return block;
}

void TempAllocator::free(void*, uint32_t bytes) {
    m_outstanding = bytes >= m_outstanding ? 0 : m_outstanding - bytes;
    if (m_outstanding == 0) m_cursor = m_base;
}

void TempAllocator::freeAll() {
    m_cursor = m_base;
    m_outstanding = 0;
}

}  // namespace Media
