// MHEGPalette: the engine's fixed palette of 188 colours (alpha, red, green, blue): four opaque
// greys, 135 opaque colours of 5 red, 9 green and 3 blue levels, 48 translucent colours (alpha
// 179) of 4 red, 6 green and 2 blue levels, and transparent (187).
#ifndef MHEG_ENGINE_MHEGPALETTE_H
#define MHEG_ENGINE_MHEGPALETTE_H

#include "hal/AnyPalette.h"

class MHEGPalette : public hal::AnyPalette {
public:
    static constexpr unsigned char num_mheg_colours = 188;
    static constexpr unsigned char transparent = 187;
    static constexpr unsigned char white = 138;
    static constexpr unsigned char black = 4;
    static constexpr unsigned char blue = 6;
    static constexpr unsigned char red = 112;
    static constexpr unsigned char green = 28;
    static constexpr unsigned char cyan = 30;
    static constexpr unsigned char yellow = 136;
    static constexpr unsigned char magenta = 114;
    // Each entry alpha, red, green, blue.
    static const unsigned char colours[188][4];

    bool isEmpty() const override { return false; }
    unsigned size() const override { return num_mheg_colours; }
    bool isValidIndex(unsigned char index) const override { return index < num_mheg_colours; }
    zaze::Colour operator[](unsigned char index) const override;
    unsigned char nearest(const zaze::Colour& colour, zaze::Colour* out) const override;
};

// The palette's 188 entries of alpha, red, green, blue.
const unsigned char* MHEG_OsdGetPalette();

#endif
