// A pool of equal blocks: one chunk of blocksPerChunk slots, allocated on the first request and
// reused last-in first-out. No lock inside; the owner serialises use.
#ifndef UTILITIES_MEMORYPOOL_H
#define UTILITIES_MEMORYPOOL_H

namespace quolt {

class MemoryPool {
public:
    MemoryPool(const char* name, unsigned minSize, unsigned maxSize, unsigned blocksPerChunk);
    MemoryPool(unsigned minSize, unsigned maxSize, unsigned blocksPerChunk);
    ~MemoryPool();

    // A block of maxSize bytes, or null when every block is lent out.
    void* Allocate();
    void Deallocate(void* block);

    unsigned blockSize() const { return m_maxSize; }
    unsigned chunkCount() const { return m_chunkCount; }

private:
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A slot is a link word followed by the block.
    struct Slot {
        Slot* next;
    };

    unsigned m_minSize;
    unsigned m_maxSize;
    unsigned m_blocksPerChunk;
    unsigned m_slotSize;
    unsigned m_chunkSize;
    Slot* m_freeList;
    unsigned char* m_firstChunk;
    unsigned m_chunkCount;
};

}  // namespace quolt

#endif
