// JPEGDecoder: decodes a JPEG file (through the porting layer's file functions) or a byte block
// with libjpeg into a DecodedJPEG, using libjpeg's own downscaling (1/2, 1/4, 1/8) so that the
// picture fits both the buffer and the display area. Results: 0 decoded, 1 failed, 2 aborted.
//
// A truncated file decodes what it holds (the rest grey, as libjpeg fills it); a truncated byte
// block fails. Rows are always kept inside the buffer: what libjpeg's rounded output size would
// put beyond it is clipped.
#ifndef MEDIA_JPEGDECODER_H
#define MEDIA_JPEGDECODER_H

#include "media/DecodedJPEG.h"
#include "utilities/USize.h"

#include <atomic>

class JPEGDecoder {
public:
    enum Result { DECODED = 0, FAILED = 1, ABORTED = 2 };

    JPEGDecoder() : m_abort(false) {}

    // bufferSize: the bytes of the picture's buffer; denominator: the scale used.
    int readAndDecode(const char* path, DecodedJPEG& picture, unsigned bufferSize, const USize& area, unsigned& denominator);
    int readAndDecodeMemory(const unsigned char* bytes, unsigned length, DecodedJPEG& picture, unsigned bufferSize, const USize& area);
    // Any thread: the running decode ends with ABORTED at its next row; the next decode clears it.
    void abortDecompress() { m_abort = true; }

private:
    int decode(void* file, const unsigned char* bytes, unsigned length, DecodedJPEG& picture, unsigned bufferSize, const USize& area,
               unsigned& denominator);

    std::atomic<bool> m_abort;
};

#endif
