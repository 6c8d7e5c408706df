// EmulatedEightBitOsdOnARGB8888: 8-bit drawing on an ARGB8888 plane (A8R8G8B8).
#ifndef SLX_AV_EMULATEDEIGHTBITOSDONARGB8888_H
#define SLX_AV_EMULATEDEIGHTBITOSDONARGB8888_H

#include "slx/av/EmulatedEightBitOsd.h"

#include <cstdint>

class EmulatedEightBitOsdOnARGB8888 : public EmulatedEightBitOsd<uint32_t> {
public:
    // Null when the pixel buffer cannot be had.
    static EmulatedEightBitOsdOnARGB8888* createEmulator(OSDProxy& proxy);

    static uint32_t convertColour(const zaze::Colour& c) { return uint32_t(c.alpha) << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue); }

protected:
    uint32_t convert(const zaze::Colour& colour) const override { return convertColour(colour); }

private:
    explicit EmulatedEightBitOsdOnARGB8888(OSDProxy& proxy) : EmulatedEightBitOsd<uint32_t>(proxy) {}
};

#endif
