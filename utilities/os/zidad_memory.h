// Memory partitions (plain heap calls) and variable pools: one arena carved into 8-byte-aligned
// blocks of any size, first fit from the highest free block, merged with both neighbours on free.
// Pools do not lock; their owners serialise use.
#ifndef UTILITIES_OS_ZIDAD_MEMORY_H
#define UTILITIES_OS_ZIDAD_MEMORY_H

void* ZIDAD_PartitionAlloc(void* partition, int size);
void ZIDAD_PartitionFree(void* partition, void* block);

struct PoolRecord;
typedef PoolRecord* Pool_Handle;

enum { POOL_KIND_VARIABLE = 1 };

// kind 1: params[0] is the arena size in bytes. Null when the pool cannot be made.
Pool_Handle Pool_Create(int kind, const unsigned* params);
void* Pool_Alloc(Pool_Handle pool, int size);
void Pool_Free(Pool_Handle pool, void* block);
void Pool_Destroy(Pool_Handle pool);

// Inspection for tests and diagnostics: the number of free blocks and the size of the n-th free
// block counted from the highest address (0 when there is none).
unsigned Pool_FreeBlockCount(Pool_Handle pool);
unsigned Pool_FreeBlockSize(Pool_Handle pool, unsigned n);
// Start of the pool's arena.
const void* Pool_Arena(Pool_Handle pool);

int QuoltHeapManagerStart(void);
int QuoltHeapManagerStop(void);
int doesQuoltHeapManagerNeedStarting(void);

#endif
