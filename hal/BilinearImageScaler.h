// hal::BilinearImageScaler: resizes an ARGB image with alpha-weighted bilinear filtering, into a
// target the caller has created at the wanted size in the source's colour model. Colours are
// averaged by their alpha, so transparent neighbours do not darken edges; where the weighted alpha
// falls below one step the pixel is transparent black.
//
// The two resamplers work in 8.8 fixed point with one table of column indexes and weights per
// call; lengths of rows are in bytes.
#ifndef HAL_BILINEARIMAGESCALER_H
#define HAL_BILINEARIMAGESCALER_H

#include "hal/AnyImageConverter.h"

namespace hal {

class BilinearImageScaler : public AnyImageConverter {
public:
    int initialize() override { return Done; }
    // Always 1: a picture is not resized in place.
    int convert(AnyMutableImage& image) override;
    // 2 for an invalid source, 3 for a target not created in the source's model, 1 for a pixel
    // size other than 4 or 2, 4 when the table cannot be had.
    int convert(const AnyImage& source, AnyMutableImage& target) override;
};

// ARGB8888 pixels; false when the column table cannot be allocated.
bool resample_bilinear_32(const unsigned int* source, unsigned int sourceWidth, unsigned int sourceHeight,
                          unsigned int sourceRowlen, unsigned int* target, unsigned int targetWidth,
                          unsigned int targetHeight, unsigned int targetRowlen);
// ARGB4444 pixels, 4-bit channels.
bool resample_bilinear_16(const unsigned short* source, unsigned int sourceWidth, unsigned int sourceHeight,
                          unsigned int sourceRowlen, unsigned short* target, unsigned int targetWidth,
                          unsigned int targetHeight, unsigned int targetRowlen);

}  // namespace hal

#endif
