// Allocation that never returns null: while the heap refuses, the installed never-fail handler
// is called with the requested size and the allocation is tried again. The default handler stops
// the process through ZIDAD_DebugBreak; start-up installs one that also resets the hardware.
//     char* p = new (quolt::neverFail) char[n];
//     operator delete[](p, quolt::neverFail) or plain delete[] p;
#ifndef UTILITIES_NEVERFAIL_H
#define UTILITIES_NEVERFAIL_H

#include <cstddef>

namespace quolt {

struct NeverFail {};
extern const NeverFail neverFail;

typedef void (*NeverFailHandler)(unsigned size);

void defaultNeverFailHandler(unsigned size);
// Installs handler; returns the previous one.
NeverFailHandler setNeverFailHandler(NeverFailHandler handler);

// The raw allocation loops behind the operators: single objects (released with delete) and
// arrays (released with delete[]).
void* neverFailAllocate(std::size_t size);
void* neverFailAllocateArray(std::size_t size);

// Test hook: makes the next `count` heap attempts of neverFailAllocate fail.
void neverFailInjectFailures(unsigned count);

}  // namespace quolt

void* operator new(std::size_t size, const quolt::NeverFail&);
void* operator new[](std::size_t size, const quolt::NeverFail&);
void operator delete(void* p, const quolt::NeverFail&) noexcept;
void operator delete[](void* p, const quolt::NeverFail&) noexcept;

#endif
