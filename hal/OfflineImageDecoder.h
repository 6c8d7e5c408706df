// hal::OfflineImageDecoder: the raw palette-indexed offline picture (big-endian, no magic): 4 bytes
// width, 4 bytes height, then one palette index a pixel, rows from the top, no padding. It
// decodes against one palette given at construction (the display client's current one), which
// the image borrows and which must outlive it.
//
// A short pixel stream still decodes: the rows not in the data stay 0. An index beyond the palette
// has no colour and counts as translucent.
#ifndef HAL_OFFLINEIMAGEDECODER_H
#define HAL_OFFLINEIMAGEDECODER_H

#include "hal/AnyImageDecoder.h"
#include "hal/AnyPalette.h"

namespace hal {

class OfflineImageDecoder : public AnyImageDecoder {
public:
    explicit OfflineImageDecoder(const AnyPalette& palette) : m_palette(palette) {}

    int initialize() override { return Done; }
    // The requested properties and the call-back are not used. 6 for a missing or short header,
    // 5 when the image cannot be created (a width or height of 0 included).
    int decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                    ImageFrameCallback callback, void* first, void* second) override;

private:
    // Whether some index of the row names a translucent colour or none at all.
    bool translucent(const unsigned char* row, int width) const;

    const AnyPalette& m_palette;
};

}  // namespace hal

#endif
