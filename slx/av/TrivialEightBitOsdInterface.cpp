/*
 * Forwards 8-bit blits, clears and palette changes straight to the proxy obtained from the base
 * class, with no conversion, no clipping and no state kept between calls.
 */
#include "slx/av/TrivialEightBitOsdInterface.h"

#include "slx/av/OSDProxy.h"

void TrivialEightBitOsdInterface::blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight,
                                       const unsigned char* pixels, int sourceX, int sourceY) {
    proxy().blit(x, y, width, height, bitmapWidth, bitmapHeight, pixels, sourceX, sourceY);
}

void TrivialEightBitOsdInterface::clear(const zaze::ColourData& index) { proxy().clear(index, nullptr); }

void TrivialEightBitOsdInterface::setPalette(const zaze::Colour* colours) { proxy().setPalette(colours); }
