// The allocation hooks libjpeg's memory goes through: the library's small and large allocators
// (its system-dependent memory functions, which it calls through its own exported names) are
// defined beside the decoder (JpegImageDecoder.cpp), over quolt_malloc and quolt_free, so that
// the library's blocks come from the system's array allocator as the rest of the graphics
// layer's do, in every program that decodes JPEG pictures.
#ifndef HAL_JPEGMEMORY_H
#define HAL_JPEGMEMORY_H

#include <cstddef>

extern "C" {

// A new block of size bytes from the system's array allocator, or null.
void* quolt_malloc(size_t size);
// Frees a block of quolt_malloc; null is ignored.
void quolt_free(void* block);

}

namespace hal {

// The blocks libjpeg has taken through the hooks since the program started.
unsigned long jpegBlocksAllocated();

}  // namespace hal

#endif
