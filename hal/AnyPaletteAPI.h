// hal::AnyPaletteAPI: the palette a display client gives the graphics layer, with the colour,
// transparency, nearest-colour and blend questions the CLUT8 colour API asks of it. The UI's and
// the MHEG engine's lie with those clients; the graphics layer never owns one and only reads it.
#ifndef HAL_ANYPALETTEAPI_H
#define HAL_ANYPALETTEAPI_H

#include "hal/AnyPalette.h"

namespace hal {

class AnyPaletteAPI {
public:
    virtual zaze::Colour getColourAtIndex(unsigned char index) const = 0;
    virtual unsigned char getNumberOfPaletteColours() const = 0;
    virtual bool isTransparent(unsigned char index) const = 0;
    virtual bool isFullyTransparent(unsigned char index) const = 0;
    virtual unsigned char getTransparentColourIndex() const = 0;
    // The index of entry source blended over entry destination.
    virtual unsigned char blendColours(unsigned char source, unsigned char destination) const = 0;
    // 256 indexes: entry d is the index of the colour blended over entry d (null when there is
    // nothing to blend with).
    virtual const unsigned char* getBlendRow(unsigned char index) const = 0;
    // The index of the entry chosen for the colour, its colour copied to out when given.
    virtual unsigned char getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const = 0;
    virtual const AnyPalette& palette() const = 0;
    virtual ~AnyPaletteAPI() {}
};

}  // namespace hal

#endif
