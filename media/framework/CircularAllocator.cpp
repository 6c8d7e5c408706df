#include "media/framework/CircularAllocator.h"

#include "utilities/QuoltTracer.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Media {
namespace {
QuoltTracer s_tracer("circ_alloc", false);

// The base lies above the block's start on the next multiple of 8 (a start on a multiple of 8
// moves up by 8).
uint8_t* alignedBase(uint8_t* raw) {
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    return raw + (8 - (start & 7u));
}
}  // namespace

CircularAllocator::~CircularAllocator() { delete[] m_raw; }

bool CircularAllocator::init(uint32_t bytes) {
    if (!m_lock.initialise()) return false;
    ZidadMutexLock hold(m_lock);
    delete[] m_raw;
    m_raw = new (std::nothrow) uint8_t[static_cast<size_t>(bytes) + 8];
    if (m_raw == nullptr) {
        m_size = 0;
        m_base = m_head = m_tail = m_wrapMark = nullptr;
        return false;
    }
    // The aligned base may lie up to 8 bytes into the block: what is left after it is usable.
    m_base = alignedBase(m_raw);
    m_size = static_cast<uint32_t>((m_raw + bytes + 8) - m_base);
    if (m_size > bytes) m_size = bytes;
    m_head = m_tail = m_base;
    m_full = false;
    m_wrapMark = nullptr;
    return true;
}

void* CircularAllocator::alloc(uint32_t bytes) {
    if (bytes == 0 || m_raw == nullptr) return nullptr;
    ZidadMutexLock hold(m_lock);
    if (m_full) return nullptr;
    uint32_t need = allocatorBlockSize(bytes);
    uint8_t* end = m_base + m_size;
    uint8_t* block = nullptr;
    if (m_head < m_tail) {
        if (static_cast<uint32_t>(m_tail - m_head) >= need) block = m_head;
    } else if (static_cast<uint32_t>(end - m_head) >= need) {
        block = m_head;
    } else if (static_cast<uint32_t>(m_tail - m_base) >= need) {
        m_wrapMark = m_head;
        block = m_base;
    }
    if (block == nullptr) return nullptr;
    m_head = block + need;
    if (m_head == end && m_tail == m_base) m_full = true;
    if (m_head == m_tail) m_full = true;
    return block;
}

void CircularAllocator::free(void* memory, uint32_t bytes) {
    if (bytes == 0 || memory == nullptr) return;
    ZidadMutexLock hold(m_lock);
    uint8_t* start = static_cast<uint8_t*>(memory);
    uint8_t* blockEnd = start + allocatorBlockSize(bytes);
    if (blockEnd == m_head) {
        m_head = start;
        if (start == m_base && m_wrapMark != nullptr) {
            m_head = m_wrapMark;
            m_wrapMark = nullptr;
        }
    } else {
        m_tail = blockEnd;
        // The used area that ended at the wrap mark has been handed back: reading goes on at the base.
        if (m_wrapMark != nullptr && m_tail == m_wrapMark) {
            m_tail = m_base;
            m_wrapMark = nullptr;
        }
    }
    m_full = false;
    if (m_head == m_tail && m_head != m_base) {
        // Empty: start again at the base so that the whole block is free in one piece.
        m_head = m_tail = m_base;
        m_wrapMark = nullptr;
    }
}

void CircularAllocator::freeAll() {
    ZidadMutexLock hold(m_lock);
    m_head = m_tail = m_base;
    m_full = false;
    m_wrapMark = nullptr;
}

bool CircularAllocator::isEmpty() {
    ZidadMutexLock hold(m_lock);
    return m_head == m_tail && !m_full;
}

}  // namespace Media
