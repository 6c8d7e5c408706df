/*
 * Fills a 256-entry test palette from the caller's colours, then greys, then a colour cube, with
 * the last entry kept transparent.
 */
#include "tests/support/TestPaletteAPI.h"

std::vector<zaze::Colour> TestPaletteAPI::standardPalette(const std::vector<zaze::Colour>& first) {
    std::vector<zaze::Colour> colours(first.begin(), first.end());
    for (unsigned g = 0; colours.size() < 255 && g < 64; ++g) {
        uint8_t v = static_cast<uint8_t>(g * 4 + 2);
        colours.push_back(zaze::Colour(255, v, v, v));
    }
    for (unsigned i = 0; colours.size() < 255; ++i) {
        uint8_t r = static_cast<uint8_t>((i * 37) % 6 * 51), g = static_cast<uint8_t>((i / 6) % 6 * 51),
                b = static_cast<uint8_t>((i / 36) % 6 * 51);
        colours.push_back(zaze::Colour(255, r, g, b));
    }
    // Cuts a longer first list too, so the transparent entry lands at index 255.
    colours.resize(255);
    colours.push_back(zaze::Colour(0, 0, 0, 0));
    return colours;
}
