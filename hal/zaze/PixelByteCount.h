// The byte count of a pixel array, computed wide: width x height x bytes a pixel, refused (false)
// when a factor is not positive or the count does not fit an int, so that every row offset and
// pitch computed from it in int stays exact.
#ifndef HAL_ZAZE_PIXELBYTECOUNT_H
#define HAL_ZAZE_PIXELBYTECOUNT_H

#include <climits>
#include <cstddef>

namespace zaze {

inline bool pixelByteCount(long long width, long long height, long long pixelSize, size_t& bytes) {
    bytes = 0;
    if (width <= 0 || height <= 0 || pixelSize <= 0) return false;
    if (width > INT_MAX || height > INT_MAX || pixelSize > INT_MAX) return false;
    long long row = width * pixelSize;
    if (row > INT_MAX || height > INT_MAX / row) return false;
    bytes = static_cast<size_t>(row * height);
    return true;
}

}  // namespace zaze

#endif
