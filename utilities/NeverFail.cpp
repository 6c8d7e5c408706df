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

// One heap attempt; the array form for memory that is given back with delete[].
void* tryAllocate(std::size_t size, bool array) {
    unsigned pending = g_injectedFailures.load();
    while (pending > 0) {
        if (g_injectedFailures.compare_exchange_weak(pending, pending - 1)) return nullptr;
    }
    if (size == 0) size = 1;
    return array ? ::operator new[](size, std::nothrow) : ::operator new(size, std::nothrow);
}

void* allocateUntilDone(std::size_t size, bool array) {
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

void* neverFailAllocate(std::size_t size) { return allocateUntilDone(size, false); }

void neverFailInjectFailures(unsigned count) { g_injectedFailures = count; }

}  // namespace quolt

void* operator new(std::size_t size, const quolt::NeverFail&) { return quolt::neverFailAllocate(size); }

// Array form, so that the memory may be given back with plain delete[].
void* operator new[](std::size_t size, const quolt::NeverFail&) { return quolt::allocateUntilDone(size, true); }

void operator delete(void* p, const quolt::NeverFail&) noexcept { ::operator delete(p); }

void operator delete[](void* p, const quolt::NeverFail&) noexcept { ::operator delete[](p); }
