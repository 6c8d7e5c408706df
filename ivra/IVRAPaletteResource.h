// IVRAPaletteResource: an OSD palette as the control API and the UI application's client keep it:
// the number of entries in use and 256 entries of four bytes each, alpha, red, green, blue.
#ifndef IVRA_IVRAPALETTERESOURCE_H
#define IVRA_IVRAPALETTERESOURCE_H

#include <cstdint>

struct IVRAPaletteResource {
    int count = 0;
    // entries[i][0] alpha, [1] red, [2] green, [3] blue.
    uint8_t entries[256][4] = {};
};

#endif
