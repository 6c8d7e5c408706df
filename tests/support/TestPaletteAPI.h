// The UI's OSD palette service (IVRAPaletteAPI) for the graphics layer's tests and benchmarks:
// the palette's own copy of up to 256 colours, the last entry the transparent index, colours of
// alpha 24 or less mapped to it, and blends of two entries looked up in a 256 x 256 table built
// lazily after each palette change (top alpha 230 or more counts as opaque, below 25 as
// transparent).
#ifndef TESTS_SUPPORT_TESTPALETTEAPI_H
#define TESTS_SUPPORT_TESTPALETTEAPI_H

#include "slx/av/IVRAPaletteAPI.h"

#include <vector>

class TestPaletteAPI : public IVRAPaletteAPI {
public:
    TestPaletteAPI() { initialise(); }

    // Builds the table now; false for an empty palette.
    bool createBlendTable() const { return createIVRAColourBlendTable(); }
    bool tableStale() const { return blendTableStale(); }

    // 256 colours: the colours given first, then a grey ramp and a spread of hues, the last entry
    // fully transparent.
    static std::vector<zaze::Colour> standardPalette(const std::vector<zaze::Colour>& first);
};

#endif
