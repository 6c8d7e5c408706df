#include "utilities/MemoryPool.h"

#include <new>

namespace quolt {

namespace {
// Slots keep the alignment of a pointer so blocks may hold any record.
unsigned slotSizeFor(unsigned maxSize) {
    unsigned raw = static_cast<unsigned>(sizeof(void*)) + maxSize;
    unsigned align = static_cast<unsigned>(alignof(void*));
    return (raw + align - 1) / align * align;
}
}  // namespace

MemoryPool::MemoryPool(const char*, unsigned minSize, unsigned maxSize, unsigned blocksPerChunk)
    : MemoryPool(minSize, maxSize, blocksPerChunk) {}

MemoryPool::MemoryPool(unsigned minSize, unsigned maxSize, unsigned blocksPerChunk)
    : m_minSize(minSize),
      m_maxSize(maxSize),
      m_blocksPerChunk(blocksPerChunk),
      m_slotSize(slotSizeFor(maxSize)),
      m_chunkSize(blocksPerChunk * slotSizeFor(maxSize)),
      m_freeList(nullptr),
      m_firstChunk(nullptr),
      m_chunkCount(0) {}

MemoryPool::~MemoryPool() { delete[] m_firstChunk; }

void* MemoryPool::Allocate() {
    if (m_freeList == nullptr && m_firstChunk == nullptr && m_chunkSize > 0) {
        m_firstChunk = new (std::nothrow) unsigned char[m_chunkSize];
        if (m_firstChunk != nullptr) {
            ++m_chunkCount;
            // Threaded in address order, so the last slot of the chunk is handed out first.
            for (unsigned i = 0; i < m_blocksPerChunk; ++i) {
                Slot* slot = reinterpret_cast<Slot*>(m_firstChunk + i * m_slotSize);
                slot->next = m_freeList;
                m_freeList = slot;
            }
        }
    }
    if (m_freeList == nullptr) return nullptr;
    Slot* slot = m_freeList;
    m_freeList = slot->next;
    return reinterpret_cast<unsigned char*>(slot) + sizeof(void*);
}

void MemoryPool::Deallocate(void* block) {
    if (block == nullptr) return;
    Slot* slot = reinterpret_cast<Slot*>(static_cast<unsigned char*>(block) - sizeof(void*));
    slot->next = m_freeList;
    m_freeList = slot;
}

}  // namespace quolt
