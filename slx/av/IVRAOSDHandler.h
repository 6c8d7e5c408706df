// IVRAOSDHandler: an outside handler of the subtitle drawing on an OSDProxyWithHandler. Each call
// gets the palette when it changed since the handler last saw it (null otherwise) and answers
// whether the proxy shall also draw on the plane.
#ifndef SLX_AV_IVRAOSDHANDLER_H
#define SLX_AV_IVRAOSDHANDLER_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourData.h"

class IVRAOSDHandler {
public:
    virtual ~IVRAOSDHandler() {}
    virtual bool blit(const zaze::Colour* palette, int x, int y, int width, int height, int bitmapWidth,
                      int bitmapHeight, const unsigned char* pixels, int sourceX, int sourceY) = 0;
    virtual bool clear(const zaze::ColourData& colour, const zaze::Colour* palette) = 0;
};

#endif
