// EmulatedEightBitOsdOnARGB4444: 8-bit drawing on an ARGB4444 plane (A4R4G4B4: the high four bits of each component).
#ifndef SLX_AV_EMULATEDEIGHTBITOSDONARGB4444_H
#define SLX_AV_EMULATEDEIGHTBITOSDONARGB4444_H

#include "slx/av/EmulatedEightBitOsd.h"

#include <cstdint>

class EmulatedEightBitOsdOnARGB4444 : public EmulatedEightBitOsd<uint16_t> {
public:
    // Null when the pixel buffer cannot be had.
    static EmulatedEightBitOsdOnARGB4444* createEmulator(OSDProxy& proxy);

    static uint16_t convertColour(const zaze::Colour& c) { return static_cast<uint16_t>((c.alpha >> 4) << 12 | (c.red >> 4) << 8 | (c.green >> 4) << 4 | (c.blue >> 4)); }

protected:
    uint16_t convert(const zaze::Colour& colour) const override { return convertColour(colour); }

private:
    explicit EmulatedEightBitOsdOnARGB4444(OSDProxy& proxy) : EmulatedEightBitOsd<uint16_t>(proxy) {}
};

#endif
