/* Counts a program's heap allocations, for the test that the relay makes none while it relays:
 * preloaded (LD_PRELOAD), it counts each call of malloc, calloc, realloc and the aligned forms in
 * the first word of the file named by QUOLT_ALLOC_COUNT_FILE, which the test reads while the
 * program runs. The allocations themselves are the C library's. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static unsigned long* g_count;

__attribute__((constructor)) static void mapCount(void) {
    const char* path = getenv("QUOLT_ALLOC_COUNT_FILE");
    if (path == NULL) return;
    int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return;
    if (ftruncate(file, 4096) == 0) {
        void* page = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (page != MAP_FAILED) g_count = (unsigned long*)page;
    }
    close(file);
}

static void counted(void) {
    if (g_count != NULL) __atomic_add_fetch(g_count, 1, __ATOMIC_RELAXED);
}

void* malloc(size_t size) {
    counted();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    counted();
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    counted();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    counted();
    void* block = __libc_memalign(alignment, size);
    if (block == NULL) return ENOMEM;
    *out = block;
    return 0;
}
