#include "utilities/NeverFail.h"

#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <new>

static QuoltTracer s_tracer("utilities/NewNeverFail", false);

namespace quolt {

const NeverFail neverFail = {};

namespace {
std::atomic<NeverFailHandler> g_handler{defaultNeverFailHandler};
std::atomic<unsigned> g_injectedFailures{0};

// Array allocations come from the array heap so that a plain delete[] releases them.
void* tryAllocate(std::size_t size, bool array) {
    unsigned pending = g_injectedFailures.load();
    while (pending > 0) {
        if (g_injectedFailures.compare_exchange_weak(pending, pending - 1)) return nullptr;
    }
    if (array) return ::operator new[](size > 0 ? size : 1, std::nothrow);
    return ::operator new(size > 0 ? size : 1, std::nothrow);
}

void* allocateLoop(std::size_t size, bool array) {
    void* p = tryAllocate(size, array);
    while (p == nullptr) {
        // Read afresh each time: a handler may install another.
        NeverFailHandler handler = g_handler.load();
        if (handler != nullptr) handler(static_cast<unsigned>(size));
        p = tryAllocate(size, array);
    }
    return p;
}
}  // namespace

void defaultNeverFailHandler(unsigned) { ZIDAD_DebugBreak(); }

NeverFailHandler setNeverFailHandler(NeverFailHandler handler) { return g_handler.exchange(handler); }

void* neverFailAllocate(std::size_t size) { return allocateLoop(size, false); }

void* neverFailAllocateArray(std::size_t size) { return allocateLoop(size, true); }

void neverFailInjectFailures(unsigned count) { g_injectedFailures = count; }

}  // namespace quolt

void* operator new(std::size_t size, const quolt::NeverFail&) { return quolt::neverFailAllocate(size); }

void* operator new[](std::size_t size, const quolt::NeverFail&) { return quolt::neverFailAllocateArray(size); }

void operator delete(void* p, const quolt::NeverFail&) noexcept { ::operator delete(p); }

void operator delete[](void* p, const quolt::NeverFail&) noexcept { ::operator delete[](p); }
