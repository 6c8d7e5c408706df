// hal::AnyImageDecoder: decodes a picture from a source into an image. Status values shared by
// every decoder: 0 success; 1 the source could not be started or read; 2 the data is not of the
// decoder's kind, or a variant it does not decode; 4 a row was asked for without a row buffer;
// 5 memory or the image could not be had; 6 decoding failed, or a step came in the wrong state.
#ifndef HAL_ANYIMAGEDECODER_H
#define HAL_ANYIMAGEDECODER_H

#include "hal/AnyMutableImage.h"
#include "hal/AnySource.h"
#include "hal/ImageProperties.h"

namespace hal {

// Called by the animated PNG decoder, on its thread, for every frame after the first, with the
// image and the two contexts given with it.
typedef void (*ImageFrameCallback)(AnyMutableImage* image, void* first, void* second);

class AnyImageDecoder {
public:
    enum Status {
        Done = 0,
        SourceFailed = 1,
        NotDecodable = 2,
        NoRowBuffer = 4,
        OutOfMemory = 5,
        Failed = 6,
    };

    // 0 when ready.
    virtual int initialize() = 0;
    // The requested properties carry the colour model the caller wants (and, for the JPEG decoder,
    // the size it should fit); they may be null.
    virtual int decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                            ImageFrameCallback callback, void* first, void* second) = 0;
    virtual ~AnyImageDecoder() {}
};

}  // namespace hal

#endif
