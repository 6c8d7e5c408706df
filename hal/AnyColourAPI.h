// hal::AnyColourAPI: the pixel operations of one colour model: fills, copies, conversions and
// compositing of regions at a byte address (strides in bytes), transparency questions, lighter
// and darker colours for bevels, and conversions between pixel values, CLUT8 indexes and direct
// colours. Every draw operation of the graphics layer goes through the colour API of its factory.
#ifndef HAL_ANYCOLOURAPI_H
#define HAL_ANYCOLOURAPI_H

#include "hal/AnyPalette.h"
#include "hal/zaze/ColourData.h"
#include "hal/zaze/ColourModel.h"

namespace hal {

class AnyColourAPI {
public:
    virtual bool isFullyTransparent(const zaze::ColourData& colour) const = 0;
    virtual bool isTransparent(const zaze::ColourData& colour) const = 0;
    virtual zaze::ColourData getTransparentColour() const = 0;
    virtual void fillRegion(unsigned char* buffer, int width, int height, int stride, const zaze::ColourData& colour,
                            bool blend) const = 0;
    virtual void copyRegion(unsigned char* destination, const unsigned char* source, int width, int height,
                            int sourceStride, int destinationStride, bool blend, bool skipTransparent) const = 0;
    // Converts a region from the source model into this one. hasTransparency, when given, is set
    // to whether any converted pixel is not opaque (for the conversions that report it).
    virtual void colourConvertRegion(unsigned char* destination, const unsigned char* source, int width, int height,
                                     int sourceStride, int destinationStride, zaze::ColourModel sourceModel,
                                     const AnyPalette* sourcePalette, bool* hasTransparency) const = 0;
    // Composites the colour over one pixel by a coverage of 0 to 255.
    virtual void compositePixel(unsigned char* pixel, const zaze::ColourData& colour, unsigned char coverage,
                                bool blend) const = 0;
    virtual zaze::ColourData makeLighterColour(const zaze::ColourData& colour, int numerator, int denominator) const = 0;
    virtual zaze::ColourData makeDarkerColour(const zaze::ColourData& colour, int numerator, int denominator) const = 0;
    virtual zaze::ColourData fromCLUT8(unsigned char index) const = 0;
    virtual unsigned char toCLUT8(const zaze::ColourData& colour) const = 0;
    virtual zaze::ColourData fromDirectColour(const zaze::Colour& colour) const = 0;
    virtual zaze::Colour toDirectColour(const zaze::ColourData& colour) const = 0;
    virtual const AnyPalette* palette() const = 0;
    virtual const zaze::ColourModel& colourModel() const = 0;
    virtual int pixelSize() const = 0;
    virtual bool directColour() const = 0;
    virtual ~AnyColourAPI() {}
};

}  // namespace hal

#endif
