#include "hal/zaze/BlitterCopy.h"

#include "hal/zaze/BlitFlags.h"

#include <cstring>

namespace zaze {

bool BlitterCopy::supports(unsigned flags, const ColourModel&, const ColourModel*) const { return flags == BLIT_COPY; }

// Rows are moved rather than copied: a blit within one surface may overlap itself.
bool BlitterCopy::blit(unsigned, const ColourModel& destination, void* destinationAddress, unsigned destinationPitch,
                       const void* sourceAddress, unsigned sourcePitch, const USize& sourceSize, const USize*,
                       const ColourModel*, const Colour*, unsigned char, Rotation) const {
    if (destinationAddress == nullptr || sourceAddress == nullptr || sourceSize.width < 0 || sourceSize.height < 0)
        return false;
    size_t rowBytes = size_t(sourceSize.width) * destination.pixelSize();
    if (destinationPitch < rowBytes || sourcePitch < rowBytes) return false;
    unsigned char* out = static_cast<unsigned char*>(destinationAddress);
    const unsigned char* in = static_cast<const unsigned char*>(sourceAddress);
    if (destinationPitch == rowBytes && sourcePitch == rowBytes) {
        std::memmove(out, in, rowBytes * size_t(sourceSize.height));
        return true;
    }
    if (out > in) {
        // Bottom row first, so that an overlapping copy downwards reads each row before it is
        // written over.
        for (int y = sourceSize.height - 1; y >= 0; --y)
            std::memmove(out + size_t(y) * destinationPitch, in + size_t(y) * sourcePitch, rowBytes);
        return true;
    }
    for (int y = 0; y < sourceSize.height; ++y, out += destinationPitch, in += sourcePitch) std::memmove(out, in, rowBytes);
    return true;
}

}  // namespace zaze
