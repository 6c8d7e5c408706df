// MhegAlloc: the engine allocator. Engine objects, event data, overflow nodes and string copies
// are made with `new (mheg_alloc) T`; a failed allocation returns null (never throws) and sets the
// engine's out-of-memory flag, which the event loop acts on.
#ifndef MHEG_ENGINE_MHEGALLOC_H
#define MHEG_ENGINE_MHEGALLOC_H

#include <cstddef>

struct MhegAlloc {};

extern const MhegAlloc* const mheg_alloc;

void* operator new(std::size_t size, const MhegAlloc*) noexcept;
void* operator new[](std::size_t size, const MhegAlloc*) noexcept;
void operator delete(void* p, const MhegAlloc*) noexcept;
void operator delete[](void* p, const MhegAlloc*) noexcept;

// Sets, reads and clears the out-of-memory flag.
void engineOutOfMemory();
bool isEngineOutOfMemory();
void resetEngineOutOfMemory();

// Tests: the next `count` engine allocations fail (0 lets them all succeed again).
void mhegAllocFailNextForTest(unsigned count);

// A copy of a zero-terminated text from the engine allocator (delete[]); null when that fails.
char* mhegCopyString(const char* text);

#endif
