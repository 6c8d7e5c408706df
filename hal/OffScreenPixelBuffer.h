// hal::OffScreenPixelBuffer: a pixel array in memory of width x height pixels. A byte count that
// does not fit an int is refused: the buffer then has no array and gives no addresses.
#ifndef HAL_OFFSCREENPIXELBUFFER_H
#define HAL_OFFSCREENPIXELBUFFER_H

#include "hal/AnyPixelBuffer.h"

#include <memory>

namespace hal {

class OffScreenPixelBuffer : public AnyPixelBuffer {
public:
    OffScreenPixelBuffer(int width, int height, int bytesPerPixel);

    unsigned char* getBuffer(int x, int y, int* pitch) override;
    // Only while locked and for positive sizes: a new array (the contents are not kept).
    bool resize(int width, int height) override;
    bool lockBuffer() override;
    void unlockBuffer(const URect& dirty) override;

    bool hasPixels() const { return m_pixels != nullptr; }

private:
    // The array of that size, or none when the size is refused or memory runs out.
    bool allocate(int width, int height);

    std::unique_ptr<unsigned char[]> m_pixels;
    int m_bytesPerPixel;
    int m_pitch;
    bool m_locked;
};

}  // namespace hal

#endif
