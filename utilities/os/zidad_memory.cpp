// Memory partitions and variable pools.
//
// Every block of a pool starts with an 8-byte header: word 0 is the link to the next free block
// while the block is free (an arena offset, or kSentinel for the end of the circular list) and
// kAllocated while it is lent out; word 1 is the block size including the header, a multiple of 8.
// The free list runs from the highest free block down to the lowest.
#include "utilities/os/zidad_memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

const uint32_t kAllocated = 0x80000001u;
const uint32_t kSentinel = 0xFFFFFFFFu;
const uint32_t kHeaderSize = 8;
const uint32_t kMinBlock = 16;

struct BlockHeader {
    uint32_t link;
    uint32_t size;
};

}  // namespace

struct PoolControl {
    uint32_t arenaSize;
    unsigned char* arena;
    uint32_t sentinelLink;  // the highest free block, or kSentinel when none is free
    uint32_t lowest;        // the lowest free block, or kSentinel
};

struct PoolRecord {
    int kind;
    PoolControl* control;
};

namespace {

BlockHeader* header(PoolControl* c, uint32_t offset) {
    return reinterpret_cast<BlockHeader*>(c->arena + offset);
}

void setNext(PoolControl* c, uint32_t node, uint32_t next) {
    if (node == kSentinel) {
        c->sentinelLink = next;
    } else {
        header(c, node)->link = next;
    }
}

}  // namespace

void* ZIDAD_PartitionAlloc(void*, int size) { return size > 0 ? malloc(static_cast<size_t>(size)) : nullptr; }

void ZIDAD_PartitionFree(void*, void* block) { free(block); }

Pool_Handle Pool_Create(int kind, const unsigned* params) {
    if (kind != POOL_KIND_VARIABLE || params == nullptr) return nullptr;
    PoolRecord* pool = new (std::nothrow) PoolRecord;
    if (pool == nullptr) return nullptr;
    PoolControl* c = new (std::nothrow) PoolControl;
    if (c == nullptr) {
        delete pool;
        return nullptr;
    }
    c->arenaSize = params[0] & ~7u;
    c->arena = static_cast<unsigned char*>(malloc(c->arenaSize > 0 ? c->arenaSize : 1));
    if (c->arena == nullptr) {
        delete c;
        delete pool;
        return nullptr;
    }
    c->sentinelLink = kSentinel;
    c->lowest = kSentinel;
    if (c->arenaSize >= kMinBlock) {
        BlockHeader* whole = header(c, 0);
        whole->link = kSentinel;
        whole->size = c->arenaSize;
        c->sentinelLink = 0;
        c->lowest = 0;
    }
    pool->kind = kind;
    pool->control = c;
    return pool;
}

void* Pool_Alloc(Pool_Handle pool, int size) {
    if (pool == nullptr || size <= 0 || static_cast<unsigned>(size) > 0x7FFFFFF0u) return nullptr;
    PoolControl* c = pool->control;
    uint32_t need = (static_cast<uint32_t>(size) + 15u) & ~7u;

    uint32_t previous = kSentinel;
    uint32_t block = c->sentinelLink;
    while (block != kSentinel && header(c, block)->size < need) {
        previous = block;
        block = header(c, block)->link;
    }
    if (block == kSentinel) return nullptr;

    BlockHeader* h = header(c, block);
    uint32_t remainder = h->size - need;
    uint32_t allocated;
    if (remainder < kMinBlock) {
        setNext(c, previous, h->link);
        if (c->lowest == block) c->lowest = previous;
        allocated = block;
    } else {
        h->size = remainder;
        allocated = block + remainder;
        header(c, allocated)->size = need;
    }
    header(c, allocated)->link = kAllocated;
    return c->arena + allocated + kHeaderSize;
}

void Pool_Free(Pool_Handle pool, void* p) {
    if (pool == nullptr || p == nullptr) return;
    PoolControl* c = pool->control;
    unsigned char* bytes = static_cast<unsigned char*>(p);
    if ((reinterpret_cast<uintptr_t>(bytes) & 3u) != 0) return;
    if (bytes < c->arena + kHeaderSize || bytes > c->arena + c->arenaSize) return;
    uint32_t block = static_cast<uint32_t>(bytes - c->arena) - kHeaderSize;
    BlockHeader* h = header(c, block);
    if (h->link != kAllocated || (h->size & 7u) != 0 || h->size < kMinBlock ||
        h->size > c->arenaSize - block) {
        return;
    }

    // Find the insertion point in the descending list: previous above the block, lower below.
    uint32_t beforePrevious = kSentinel;
    uint32_t previous = kSentinel;
    uint32_t lower = c->sentinelLink;
    while (lower != kSentinel && lower > block) {
        beforePrevious = previous;
        previous = lower;
        lower = header(c, lower)->link;
    }

    h->link = kSentinel;  // no longer lent out, even when a neighbour absorbs it
    uint32_t merged;
    if (lower != kSentinel && lower + header(c, lower)->size == block) {
        header(c, lower)->size += h->size;  // the lower neighbour absorbs the block
        merged = lower;
    } else {
        h->link = lower;
        merged = block;
        if (lower == kSentinel) c->lowest = block;
    }

    if (previous != kSentinel && merged + header(c, merged)->size == previous) {
        // The upper neighbour joins the merged block, which takes its place in the list.
        header(c, merged)->size += header(c, previous)->size;
        setNext(c, beforePrevious, merged);
        if (c->lowest == previous) c->lowest = merged;
    } else {
        setNext(c, previous, merged);
    }
}

void Pool_Destroy(Pool_Handle pool) {
    if (pool == nullptr) return;
    free(pool->control->arena);
    delete pool->control;
    delete pool;
}

unsigned Pool_FreeBlockCount(Pool_Handle pool) {
    if (pool == nullptr) return 0;
    unsigned count = 0;
    for (uint32_t b = pool->control->sentinelLink; b != kSentinel; b = header(pool->control, b)->link) ++count;
    return count;
}

unsigned Pool_FreeBlockSize(Pool_Handle pool, unsigned n) {
    if (pool == nullptr) return 0;
    for (uint32_t b = pool->control->sentinelLink; b != kSentinel; b = header(pool->control, b)->link) {
        if (n-- == 0) return header(pool->control, b)->size;
    }
    return 0;
}

const void* Pool_Arena(Pool_Handle pool) { return pool != nullptr ? pool->control->arena : nullptr; }

int QuoltHeapManagerStart(void) { return 0; }

int QuoltHeapManagerStop(void) { return 0; }

int doesQuoltHeapManagerNeedStarting(void) { return 0; }
