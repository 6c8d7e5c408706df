// TrivialEightBitOsdInterface: 8-bit drawing on a CLUT8 plane, passed to the proxy unchanged.
#ifndef SLX_AV_TRIVIALEIGHTBITOSDINTERFACE_H
#define SLX_AV_TRIVIALEIGHTBITOSDINTERFACE_H

#include "slx/av/EightBitOsdInterface.h"

// Holds nothing of its own: the constructor passes the proxy to the base class, and the three
// overrides obtain it through proxy() at call time, one forwarded call for each drawing call.
class TrivialEightBitOsdInterface : public EightBitOsdInterface {
public:
    explicit TrivialEightBitOsdInterface(OSDProxy& proxy) : EightBitOsdInterface(proxy) {}
    void blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels,
              int sourceX, int sourceY) override;
    void clear(const zaze::ColourData& index) override;
    void setPalette(const zaze::Colour* colours) override;
};

#endif
