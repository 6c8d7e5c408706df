// The allocation hooks FreeType calls through the memory record the graphics layer creates its
// FreeType library with (hal::FreeTypeCreator): blocks come from the system's array allocator.
#ifndef HAL_FREETYPEMEMORY_H
#define HAL_FREETYPEMEMORY_H

#include <ft2build.h>
#include FT_SYSTEM_H

extern "C" {

// The largest block FreeType is given: a face's tables and a glyph's bitmap at any size the
// screens use fit many times over; a broken face whose glyph would render into gigabytes (its
// outline's box taken from the file) gets an out-of-memory error instead.
enum { QUOLT_FT_MAX_BLOCK = 32 * 1024 * 1024 };

// A new block of size bytes, or null (also above QUOLT_FT_MAX_BLOCK).
void* quolt_ft_alloc(FT_Memory memory, long size);
// Frees the block; null is ignored.
void quolt_ft_free(FT_Memory memory, void* block);
// A block of the new size holding the smaller of the two sizes' bytes of the old one, which is
// freed; null, the old block kept, when no block can be had.
void* quolt_ft_realloc(FT_Memory memory, long currentSize, long newSize, void* block);

}

#endif
