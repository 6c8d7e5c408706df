/*
 * Works on 32-bit pixels held in buffers the caller supplies, checking the room in the destination
 * before the first pixel is written and setting its width and height only after the last. A
 * refused call therefore leaves the destination as it was. The functions share no state;
 * resizeJpeg hands over to copy when the size does not change, and scaledSize only computes a size
 * that a caller can pass to resizeJpeg.
 */
#include "media/DecodedJPEGTools.h"

#include <cstring>
#include <new>
#include <vector>

namespace DecodedJPEGTools {

bool copy(const DecodedJPEG& source, DecodedJPEG& destination) {
    if (&source == &destination) return true;
    if (source.pixels == nullptr || destination.pixels == nullptr || !destination.fits(source.width, source.height)) return false;
    // memmove, because two pictures may lie in overlapping buffers; size_t comes first so that the
    // product is not formed in unsigned.
    std::memmove(destination.pixels, source.pixels, size_t(source.width) * source.height * 4);
    destination.width = source.width;
    destination.height = source.height;
    destination.regionLeft = source.regionLeft;
    destination.regionTop = source.regionTop;
    destination.regionRight = source.regionRight;
    destination.regionBottom = source.regionBottom;
    return true;
}

bool rotate(const DecodedJPEG& source, DecodedJPEG& destination, JPEGRotation rotation) {
    // Turning a picture onto itself is refused because pixels not yet read would be overwritten.
    if (&source == &destination || source.pixels == nullptr || destination.pixels == nullptr || !destination.fits(source.width, source.height))
        return false;
    unsigned w = source.width;
    unsigned h = source.height;
    // The destination is h wide and w high.
    for (unsigned row = 0; row < h; ++row) {
        const uint32_t* in = source.pixels + size_t(row) * w;
        for (unsigned column = 0; column < w; ++column) {
            // For a source 3 wide and 2 high, the top-left pixel goes clockwise to 0 * 2 + 1 = 1,
            // the top right of the 2-wide result, and anticlockwise to 2 * 2 + 0 = 4, its bottom
            // left.
            size_t at = rotation == JPEG_ROTATE_CLOCKWISE ? size_t(column) * h + (h - 1 - row) : size_t(w - 1 - column) * h + row;
            destination.pixels[at] = in[column];
        }
    }
    destination.width = h;
    destination.height = w;
    return true;
}

bool crop(const DecodedJPEG& source, DecodedJPEG& destination, unsigned x, unsigned y, unsigned width, unsigned height) {
    if (&source == &destination || source.pixels == nullptr || destination.pixels == nullptr) return false;
    // No pixel outside the source is read.
    if (x >= source.width || y >= source.height) return false;
    // The check above keeps x below the source width, so the subtraction cannot wrap as x + width
    // could. With a source 100 wide, x 90 and width 20, 10 columns remain.
    if (width > source.width - x) width = source.width - x;
    if (height > source.height - y) height = source.height - y;
    if (width == 0 || height == 0 || !destination.fits(width, height)) return false;
    for (unsigned row = 0; row < height; ++row)
        std::memcpy(destination.pixels + size_t(row) * width, source.pixels + size_t(y + row) * source.width + x, size_t(width) * 4);
    destination.width = width;
    destination.height = height;
    return true;
}

bool resizeJpeg(const DecodedJPEG& source, DecodedJPEG& destination, unsigned width, unsigned height) {
    if (width == source.width && height == source.height) return copy(source, destination);
    if (&source == &destination || source.pixels == nullptr || destination.pixels == nullptr || width == 0 || height == 0 ||
        source.width == 0 || source.height == 0 || !destination.fits(width, height))
        return false;
    // Where one output column or row falls in the source: between index and index + 1, weight /
    // 256 of the way along.
    struct Tap {
        unsigned index;
        unsigned weight;  // of the next column or row, of 256
    };
    std::vector<Tap> columns;
    std::vector<Tap> rows;
    try {
        columns.resize(width);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto taps = [](std::vector<Tap>& out, unsigned size, unsigned sourceSize) {
        for (unsigned i = 0; i < size; ++i) {
            // A single column or row takes the first source one, since size - 1 would be a
            // division by zero.
            if (size == 1) {
                out[i] = Tap{0, 0};
                continue;
            }
            // Maps the first output position to the first source position and the last to the
            // last. From 3 source columns to 5, i = 1 gives 1 * 256 * 2 / 4 = 128, so index 0 with
            // weight 128, halfway to column 1; i = 4 gives 512, so index 2 with weight 0.
            uint64_t p = uint64_t(i) * 256 * (sourceSize - 1) / (size - 1);
            unsigned index = unsigned(p / 256);
            unsigned weight = unsigned(p % 256);
            if (index >= sourceSize - 1) {
                index = sourceSize - 1;
                weight = 0;
            }
            out[i] = Tap{index, weight};
        }
    };
    taps(columns, width, source.width);
    taps(rows, height, source.height);
    for (unsigned j = 0; j < height; ++j) {
        const Tap& r = rows[j];
        const uint32_t* top = source.pixels + size_t(r.index) * source.width;
        // With weight 0 the neighbour is the row itself, so nothing below the last source row is
        // read; next does the same for columns.
        const uint32_t* bottom = r.weight != 0 ? top + source.width : top;
        uint32_t* out = destination.pixels + size_t(j) * width;
        for (unsigned i = 0; i < width; ++i) {
            const Tap& c = columns[i];
            unsigned next = c.weight != 0 ? c.index + 1 : c.index;
            uint32_t a = top[c.index], b = top[next], cc = bottom[c.index], d = bottom[next];
            // The four weights add up to 256 * 256 = 65536, which the shift by 16 divides out
            // again. The largest sum, 255 * 65536, fits in 32 bits.
            unsigned wa = (256 - c.weight) * (256 - r.weight), wb = c.weight * (256 - r.weight);
            unsigned wc = (256 - c.weight) * r.weight, wd = c.weight * r.weight;
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t mixed = (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb + ((cc >> shift) & 0xFF) * wc + ((d >> shift) & 0xFF) * wd) >> 16;
                pixel |= (mixed & 0xFF) << shift;
            }
            out[i] = pixel;
        }
    }
    destination.width = width;
    destination.height = height;
    return true;
}

void scaledSize(unsigned sourceWidth, unsigned sourceHeight, const Ratio& sourceAspect, unsigned targetWidth, unsigned targetHeight,
                const Ratio& targetAspect, bool fill, unsigned& width, unsigned& height) {
    width = height = 0;
    if (sourceWidth == 0 || sourceHeight == 0) return;
    // r = (source width / source height) x (source aspect / target aspect), kept in 64 bits.
    int64_t n = int64_t(sourceWidth) * sourceAspect.numerator() * targetAspect.denominator();
    int64_t d = int64_t(sourceHeight) * sourceAspect.denominator() * targetAspect.numerator();
    // A zero or negative aspect leaves the size at 0 x 0 and keeps the divisions below away from
    // zero.
    if (n <= 0 || d <= 0) return;
    auto roundHalfToZero = [](int64_t num, int64_t den) -> unsigned {
        // 5 / 2 gives 2, an exact half being dropped, while 8 / 3 gives 3.
        int64_t q = num / den, rest = num % den;
        return unsigned(2 * rest > den ? q + 1 : q);
    };
    // True when the picture is at least as wide in shape as the target. With all aspects 1:1, 1920
    // x 1080 into 720 x 576 compares 720 * 1080 with 1920 * 576 and is wide: fitting keeps width
    // 720 and gives height 405, filling keeps height 576 and gives width 1024.
    bool wide = int64_t(targetWidth) * d <= n * int64_t(targetHeight);
    if (wide != fill) {
        width = targetWidth;
        height = roundHalfToZero(int64_t(targetWidth) * d, n);
    } else {
        width = roundHalfToZero(n * int64_t(targetHeight), d);
        height = targetHeight;
    }
}

}  // namespace DecodedJPEGTools
