// JPEGWrapper: the pictures of one image interface: decoded, displayed, zoom work and zoom base,
// each in a buffer the control task allocated at the image plane's size; decoding, fitting,
// quarter turns and the zoomed view with its moves.
#ifndef MEDIA_JPEGWRAPPER_H
#define MEDIA_JPEGWRAPPER_H

#include "ivra/AnyImageInterface.h"
#include "media/DecodedJPEG.h"
#include "media/DecodedJPEGTools.h"
#include "media/JPEGDecoder.h"
#include "utilities/Ratio.h"
#include "utilities/USize.h"

#include <cstdint>

class JPEGWrapper {
public:
    JPEGWrapper();

    // Each returns 0 decoded, 1 failed, 2 aborted. The buffers in the order decoded, displayed,
    // zoom work, zoom base; bufferSize bytes each.
    int readAndDecode(const char* path, uint32_t* decoded, uint32_t* displayed, uint32_t* work, uint32_t* base, unsigned bufferSize, const USize& area);
    int readAndDecode(const char* path, uint32_t* decoded, uint32_t* displayed, uint32_t* work, uint32_t* base, unsigned bufferSize, const USize& area,
                      const Ratio&) {
        return readAndDecode(path, decoded, displayed, work, base, bufferSize, area);
    }
    int readAndDecodeMemory(const unsigned char* bytes, unsigned length, uint32_t* decoded, uint32_t* displayed, uint32_t* work, uint32_t* base,
                            unsigned bufferSize, const USize& area);

    // The displayed picture.
    unsigned width() const { return m_displayed.width; }
    unsigned height() const { return m_displayed.height; }
    const uint32_t* bitmapBuffer() const { return m_displayed.pixels; }
    const DecodedJPEG& decoded() const { return m_decoded; }
    unsigned scaleDenominator() const { return m_denominator; }
    // The zoomed view's size (0 without zoom).
    unsigned destinationWidth() const { return m_viewWidth; }
    unsigned destinationHeight() const { return m_viewHeight; }
    const Ratio& aspect() const { return m_aspect; }

    bool rotate(JPEGRotation rotation, bool keepZoomBase);
    // 1 unchanged (it fits already), 0 fitted, -1 failed (the fitted size is empty).
    int resizeToFit(unsigned width, unsigned height, const Ratio& planeAspect, bool unused, bool keepZoomBase);
    bool zoom(unsigned factor, unsigned width, unsigned height);
    bool moveZoom(ZoomMoveType move);
    void resetZoom();
    void abortDecompress() { m_decoder.abortDecompress(); }

    // Zoom region of the last zoom or move, in the zoom base.
    unsigned regionX() const { return m_regionX; }
    unsigned regionY() const { return m_regionY; }
    unsigned regionWidth() const { return m_regionWidth; }
    unsigned regionHeight() const { return m_regionHeight; }

private:
    bool setBuffers(uint32_t* decoded, uint32_t* displayed, uint32_t* work, uint32_t* base, unsigned bufferSize);
    bool afterDecode(int result);
    // Copies the region out of the zoom base and fits it to the view.
    bool showRegion();

    JPEGDecoder m_decoder;
    DecodedJPEG m_decoded;
    DecodedJPEG m_work;
    DecodedJPEG m_base;
    DecodedJPEG m_displayed;
    unsigned m_viewWidth;
    unsigned m_viewHeight;
    Ratio m_aspect;
    unsigned m_denominator;
    int m_xSteps;
    int m_ySteps;
    unsigned m_regionX;
    unsigned m_regionY;
    unsigned m_regionWidth;
    unsigned m_regionHeight;
};

#endif
