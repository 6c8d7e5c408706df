// hal::AnyMutableImage: a picture that decoders and converters write: created at a size and colour
// model, filled through writePixels, given a palette, copied into another image and emptied again.
#ifndef HAL_ANYMUTABLEIMAGE_H
#define HAL_ANYMUTABLEIMAGE_H

#include "hal/AnyImage.h"

namespace hal {

class AnyMutableImage : public AnyImage {
public:
    // Width, height, horizontal and vertical resolution, colour model, transparency; false on an
    // image already valid, for a size of no bytes, and when the pixels cannot be had.
    virtual bool create(int width, int height, int horizontalResDpm, int verticalResDpm, zaze::ColourModel model,
                        bool transparent) = 0;
    // Copies this image's rows and palette into the target.
    virtual bool copyTo(AnyMutableImage* target) = 0;
    // Frees pixels and palette; the object stays usable.
    virtual void destroy() = 0;
    virtual void usePalette(const AnyPalette* palette) = 0;
    virtual bool copyPalette(const AnyPalette& palette) = 0;
    virtual void adoptPalette(AnyPalette* palette) = 0;
    virtual void setTransparent(bool transparent) = 0;
    // The first byte of pixel (x, y), not bounds-checked; null when the image is not valid.
    virtual unsigned char* writePixels(int x, int y) = 0;
};

}  // namespace hal

#endif
