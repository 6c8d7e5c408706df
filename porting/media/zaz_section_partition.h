// The section partition of a filter bank: a 1 MiB variable pool in which the bank's section-ready
// thread stores what the chip hands over, one block per chip read, until the distribution thread
// has cut it into sections. A block holds a small header (its size, the request sequence it
// belongs to, the byte count twice), the bytes as the chip gave them, padding to 4 bytes, and a
// guard word as its last word. Counters over all partitions serve the diagnostics.
#ifndef PORTING_MEDIA_ZAZ_SECTION_PARTITION_H
#define PORTING_MEDIA_ZAZ_SECTION_PARTITION_H

#include "utilities/os/zidad_memory.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>

class SectionPartition {
public:
    // Makes the pool and its lock; false when either cannot be made.
    bool create(unsigned size);
    // Frees the pool and its lock (blocks still held are gone with it).
    void destroy();
    bool exists() const { return m_pool != nullptr; }

    // A new block holding a copy of count bytes of the chip, stamped with the request sequence;
    // null when the partition is full.
    void* store(uint32_t sequence, const void* bytes, unsigned count);
    // Clears and frees a block (null is ignored).
    void release(void* block);

    // A block's bytes, their count and the sequence stamped on it.
    static const unsigned char* bytesOf(const void* block);
    static unsigned countOf(const void* block);
    static uint32_t sequenceOf(const void* block);

    // Blocks and bytes in all partitions now, and the largest block ever asked for.
    static unsigned blocksInUse();
    static unsigned bytesInUse();
    static unsigned largestBlock();

private:
    Pool_Handle m_pool = nullptr;
    ZIDAD_Mutex m_mutex = nullptr;
};

#endif
