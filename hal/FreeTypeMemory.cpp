/*
 * Backs FreeType's memory callbacks with nothrow array new and delete, so failure reaches the C
 * library as null instead of an exception.
 */
#include "hal/FreeTypeMemory.h"

#include <cstring>
#include <new>

extern "C" {

void* quolt_ft_alloc(FT_Memory, long size) {
    if (size <= 0 || size > QUOLT_FT_MAX_BLOCK) return nullptr;
    return new (std::nothrow) unsigned char[size_t(size)];
}

void quolt_ft_free(FT_Memory, void* block) { delete[] static_cast<unsigned char*>(block); }

void* quolt_ft_realloc(FT_Memory memory, long currentSize, long newSize, void* block) {
    void* fresh = quolt_ft_alloc(memory, newSize);
    if (fresh == nullptr) return nullptr;
    if (block != nullptr) {
        // Growing from 100 to 150 bytes copies 100, and so does shrinking from 150; bytes gained
        // stay uninitialised.
        long keep = currentSize < newSize ? currentSize : newSize;
        if (keep > 0) std::memcpy(fresh, block, size_t(keep));
        quolt_ft_free(memory, block);
    }
    return fresh;
}

}
