// Dies the way its argument asks, after installing the crash handler (QUOLT_ROOT names the root
// folder the log goes to):
//   null3      writes through a null pointer three calls deep
//   badpc      jumps to an address outside every mapping
//   recurse    writes through a null pointer 80 calls deep
//   alloctrap  as null3, with every allocation after the fault ending the program with status 42
//   sigint     interrupts itself
//   abort      aborts
//   overflow   a thread of the system's own runs out of stack
#include "porting/system/zaz_debug.h"
#include "utilities/os/zidad_os.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CRASH_CHILD_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(QUOLT_SANITIZE_THREAD)
#define CRASH_CHILD_SANITIZED 1
#endif

namespace {

volatile int g_sink = 0;
volatile bool g_trapAllocations = false;
int* volatile g_null = nullptr;

__attribute__((noinline)) void writeThroughNull() {
    g_sink = g_sink + 1;
    *g_null = 42;
    g_sink = g_sink + 2;
}

__attribute__((noinline)) void second() {
    writeThroughNull();
    g_sink = g_sink + 3;
}

__attribute__((noinline)) void first() {
    second();
    g_sink = g_sink + 4;
}

__attribute__((noinline)) void recurse(int depth) {
    if (depth == 0) {
        writeThroughNull();
    } else {
        recurse(depth - 1);
    }
    g_sink = g_sink + depth;
}

// Frames of a kilobyte each, without end.
__attribute__((noinline)) void overflow(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    overflow(depth + 1);
    g_sink = g_sink + frame[0];
}

void overflowEntry(void*) { overflow(0); }

}  // namespace

#if !defined(CRASH_CHILD_SANITIZED)
// The allocator of this program: glibc's, unless allocations are trapped.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

namespace {
void trapped() {
    if (!g_trapAllocations) return;
    const char text[] = "allocation after the fault\n";
    ssize_t ignored = write(STDOUT_FILENO, text, sizeof text - 1);
    (void)ignored;
    _exit(42);
}
}  // namespace

extern "C" void* malloc(size_t size) {
    trapped();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    trapped();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
    trapped();
    return __libc_realloc(pointer, size);
}
extern "C" void* memalign(size_t alignment, size_t size) {
    trapped();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
    trapped();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
    trapped();
    return __libc_memalign(alignment, size);
}
#endif

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (ZAZ_DebugInit() != 1) return 3;
    const char* mode = argv[1];
    if (strcmp(mode, "null3") == 0) {
        first();
    } else if (strcmp(mode, "badpc") == 0) {
        void (*nowhere)() = reinterpret_cast<void (*)()>(static_cast<uintptr_t>(0x10));
        nowhere();
    } else if (strcmp(mode, "recurse") == 0) {
        recurse(80);
    } else if (strcmp(mode, "alloctrap") == 0) {
#if defined(CRASH_CHILD_SANITIZED)
        return 4;
#else
        g_trapAllocations = true;
        first();
#endif
    } else if (strcmp(mode, "sigint") == 0) {
        raise(SIGINT);
    } else if (strcmp(mode, "abort") == 0) {
        abort();
    } else if (strcmp(mode, "overflow") == 0) {
#if defined(CRASH_CHILD_SANITIZED)
        return 4;
#else
        if (ZIDAD_ThreadCreate(overflowEntry, nullptr, 0x4000, 2, "overflow") == nullptr) return 5;
        for (int i = 0; i < 600; ++i) usleep(100000);
#endif
    }
    return 1;
}
