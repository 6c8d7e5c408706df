// EightBitOsdInterface: how the decoders that make 8-bit palette images (teletext, DVB subtitles)
// draw through an OSD proxy: straight to a CLUT8 plane, or converted through a 256-entry colour
// table for an ARGB4444 or ARGB8888 plane. create() picks the one that fits the proxy.
#ifndef SLX_AV_EIGHTBITOSDINTERFACE_H
#define SLX_AV_EIGHTBITOSDINTERFACE_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourData.h"

class OSDProxy;

class EightBitOsdInterface {
public:
    // The implementation for the proxy's colour model; null for another model or when an
    // emulator's buffer cannot be had.
    static EightBitOsdInterface* create(OSDProxy& proxy);
    virtual ~EightBitOsdInterface() {}

    // The part (sourceX, sourceY, width, height) of a bitmapWidth x bitmapHeight bitmap of palette
    // indexes to (x, y).
    virtual void blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels,
                      int sourceX, int sourceY) = 0;
    // The whole OSD in the colour of a palette index.
    virtual void clear(const zaze::ColourData& index) = 0;
    virtual void setPalette(const zaze::Colour* colours) = 0;

    unsigned width() const;
    unsigned height() const;

protected:
    explicit EightBitOsdInterface(OSDProxy& proxy) : m_proxy(proxy) {}
    OSDProxy& proxy() const { return m_proxy; }

private:
    OSDProxy& m_proxy;
};

#endif
