// hal::AnyPalette: a table of colours addressed by 8-bit index, with the nearest-colour search.
#ifndef HAL_ANYPALETTE_H
#define HAL_ANYPALETTE_H

#include "hal/zaze/Colour.h"

namespace hal {

class AnyPalette {
public:
    virtual ~AnyPalette() {}

    virtual bool isEmpty() const = 0;
    virtual unsigned size() const = 0;
    virtual bool isValidIndex(unsigned char index) const = 0;
    // Entry index; callers pass valid indexes only.
    virtual zaze::Colour operator[](unsigned char index) const = 0;
    // The index of the nearest entry; its colour copied to out when given.
    virtual unsigned char nearest(const zaze::Colour& colour, zaze::Colour* out) const = 0;
};

}  // namespace hal

#endif
