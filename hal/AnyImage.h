// hal::AnyImage: a decoded picture as the draw commands read it: size, bytes a row, resolution,
// colour model, palette (CLUT8) and the address of any pixel. Rows run top to bottom, pixels left
// to right, each in its colour model's memory layout.
#ifndef HAL_ANYIMAGE_H
#define HAL_ANYIMAGE_H

#include "hal/AnyPalette.h"
#include "hal/zaze/ColourModel.h"

namespace hal {

class AnyImage {
public:
    // Some pixel is not fully opaque.
    virtual bool isTransparent() const = 0;
    // The pixel memory exists.
    virtual bool isValid() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int rowlen() const = 0;
    // Dots per metre; 0 when unknown.
    virtual int horizontalResDpm() const = 0;
    virtual int verticalResDpm() const = 0;
    virtual zaze::ColourModel colourModel() const = 0;
    // Null when there is none.
    virtual const AnyPalette* palette() const = 0;
    // The first byte of pixel (x, y), not bounds-checked; null when the image is not valid.
    virtual const unsigned char* getPixels(int x, int y) const = 0;
    virtual ~AnyImage() {}
};

}  // namespace hal

#endif
