#include "hal/zaze/PixelRows.h"

#include <pixman.h>

namespace zaze {

bool fillWithPixman(void* address, unsigned width, unsigned height, unsigned pitch, unsigned pixelBytes, uint32_t value) {
    // pixman is the faster only over one run of at least 65,536 pixels (a clear of the screen or
    // of a band of it); rectangles within wider rows go faster filled once and copied row by row.
    if (size_t(width) * pixelBytes != pitch || size_t(width) * height < 65536) return false;
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    // pixman fills whole words' rows from a word-aligned start: the first pixel's offset into its
    // word becomes the rectangle's x.
    if (pitch % 4 != 0 || at % pixelBytes != 0 || (pixelBytes != 1 && pixelBytes != 2 && pixelBytes != 4)) return false;
    const uintptr_t start = at & ~uintptr_t(3);
    const int x = static_cast<int>((at - start) / pixelBytes);
    return pixman_fill(reinterpret_cast<uint32_t*>(start), static_cast<int>(pitch / 4), static_cast<int>(8 * pixelBytes), x, 0,
                       static_cast<int>(width), static_cast<int>(height), value);
}

}  // namespace zaze
