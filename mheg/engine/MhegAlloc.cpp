#include "mheg/engine/MhegAlloc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

static const MhegAlloc s_tag{};
const MhegAlloc* const mheg_alloc = &s_tag;

namespace {

std::atomic<bool> s_outOfMemory{false};
std::atomic<unsigned> s_failNext{0};

void* allocate(std::size_t size, bool array) {
    unsigned fail = s_failNext.load();
    while (fail > 0 && !s_failNext.compare_exchange_weak(fail, fail - 1)) {
    }
    void* p = nullptr;
    if (fail == 0) p = array ? ::operator new[](size == 0 ? 1 : size, std::nothrow) : ::operator new(size == 0 ? 1 : size, std::nothrow);
    if (p == nullptr) engineOutOfMemory();
    return p;
}

}  // namespace

void* operator new(std::size_t size, const MhegAlloc*) noexcept { return allocate(size, false); }
void* operator new[](std::size_t size, const MhegAlloc*) noexcept { return allocate(size, true); }
void operator delete(void* p, const MhegAlloc*) noexcept { ::operator delete(p); }
void operator delete[](void* p, const MhegAlloc*) noexcept { ::operator delete[](p); }

void engineOutOfMemory() { s_outOfMemory.store(true); }
bool isEngineOutOfMemory() { return s_outOfMemory.load(); }
void resetEngineOutOfMemory() { s_outOfMemory.store(false); }
void mhegAllocFailNextForTest(unsigned count) { s_failNext.store(count); }

char* mhegCopyString(const char* text) {
    if (text == nullptr) return nullptr;
    std::size_t length = std::strlen(text);
    char* copy = new (mheg_alloc) char[length + 1];
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}
