// The allocation hooks FreeType calls through the memory record the graphics layer creates its
// FreeType library with (hal::FreeTypeCreator): blocks come from the system's array allocator.
#ifndef HAL_FREETYPEMEMORY_H
#define HAL_FREETYPEMEMORY_H

#include <ft2build.h>
#include FT_SYSTEM_H

extern "C" {

// A new block of size bytes, or null.
void* quolt_ft_alloc(FT_Memory memory, long size);
// Frees the block; null is ignored.
void quolt_ft_free(FT_Memory memory, void* block);
// A block of the new size holding the smaller of the two sizes' bytes of the old one, which is
// freed; null, the old block kept, when no block can be had.
void* quolt_ft_realloc(FT_Memory memory, long currentSize, long newSize, void* block);

}

#endif
