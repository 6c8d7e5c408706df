/*
 * Decodes a plain picture format: eight header bytes hold width and height, most significant byte
 * first, followed by rows of one-byte palette indices. Rows are read straight into the new image
 * and scanned for translucency, which sets the transparent flag at the end. A stream that ends
 * early still gives Done.
 */
#include "hal/OfflineImageDecoder.h"

#include <cstdint>

namespace hal {

bool OfflineImageDecoder::translucent(const unsigned char* row, int width) const {
    for (int x = 0; x < width; ++x) {
        // An index the palette does not hold counts as translucent, and testing it first keeps it
        // from being looked up.
        if (!m_palette.isValidIndex(row[x]) || m_palette[row[x]].isTranslucent()) return true;
    }
    return false;
}

int OfflineImageDecoder::decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties*,
                                     ImageFrameCallback, void*, void*) {
    image.destroy();
    if (source.init() != AnySource::Success) return Failed;
    unsigned char header[8];
    unsigned int got = 0;
    if (source.read(header, 8, got) != AnySource::Success || got < 8) return Failed;
    // Bytes are widened before shifting so a high first byte cannot overflow an int; 00 00 02 D0
    // gives 720.
    uint32_t width = uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16 | uint32_t(header[2]) << 8 | header[3];
    uint32_t height = uint32_t(header[4]) << 24 | uint32_t(header[5]) << 16 | uint32_t(header[6]) << 8 | header[7];
    // Sizes past an int cannot be held (create refuses the negative ones).
    if (!image.create(int(width), int(height), 0, 0, zaze::ColourModel::CLUT8, true)) return OutOfMemory;
    int w = image.width(), h = image.height();
    bool seen = false;
    int row = 0;
    for (; row < h; ++row) {
        unsigned char* pixels = image.writePixels(0, row);
        if (source.read(pixels, unsigned(w), got) != AnySource::Success) break;
        // Once a translucent pixel is found, later rows are not scanned.
        if (!seen) seen = translucent(pixels, w);
    }
    // The part of a short stream that arrived, and the zeros that stand for the rest.
    if (row < h && !seen) {
        const unsigned char zero = 0;
        // got still holds the count from the read that ended the loop, which limits the scan to
        // the bytes of that row that arrived.
        seen = translucent(image.writePixels(0, row), int(got)) || translucent(&zero, 1);
    }
    image.setTransparent(seen);
    image.usePalette(&m_palette);
    return Done;
}

}  // namespace hal
