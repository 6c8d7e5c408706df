// hal::JpegImageDecoder: a JPEG picture decoded in one call by the system's libjpeg (decompressor
// only), reduced in the decoder by 2, 4 or 8 when a requested size asks for it, into ARGB8888 (or
// the requested direct-colour model) pixels, every one opaque. Decoding uses the fast integer DCT
// without fancy upsampling or dithering; the resolution comes from the JFIF density.
//
// A picture whose decoded size would exceed the pixel budget the decoder was made with is refused
// (5) once its header is read, before its image or the library's large buffers are allocated;
// the library's own memory is bounded by the budget too (16 bytes a pixel), and comes through the
// system's allocation hooks (hal/JpegMemory.h).
//
// The library leaves its errors by long jump to decodeImage, which then fails with 6; nothing
// with a destructor lies between the jump point and the library's calls. Its messages are never
// printed. A source that ends early is given an end-of-image marker, so a truncated picture
// decodes with its missing part as the library fills it.
#ifndef HAL_JPEGIMAGEDECODER_H
#define HAL_JPEGIMAGEDECODER_H

#include "hal/AnyImageDecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace hal {

class JpegImageDecoder : public AnyImageDecoder {
public:
    // The library's standard error record with its error exit (a jump back), message emission (the
    // library's counting of warnings and trace levels) and output (formatted and dropped) replaced.
    struct ErrorManager {
        jpeg_error_mgr pub;  // first: the library passes its address
        jmp_buf jump;
        int lastMessage;  // -666 when none

        static void errorExit(j_common_ptr info);
        static void emitMessage(j_common_ptr info, int level);
        static void outputMessage(j_common_ptr info);
    };

    // The library's source record over an AnySource, with a 4096-byte input buffer.
    struct SourceManager {
        enum { BUFFER_SIZE = 4096 };

        jpeg_source_mgr pub;  // first: the library passes its address
        AnySource* source;
        JOCTET* buffer;

        SourceManager();
        ~SourceManager();
        void attach(j_decompress_ptr info, AnySource& source);

        // The source's init(); its failure is a library error.
        static void initSource(j_decompress_ptr info);
        // Up to 4096 bytes; an end-of-image marker when none came; false without a source or buffer.
        static boolean fillInputBuffer(j_decompress_ptr info);
        static void skipInputData(j_decompress_ptr info, long count);
        // The source's done(); the buffer emptied.
        static void termSource(j_decompress_ptr info);
    };

    // The budget of a decoder made without one: four 1920 x 1080 screens.
    static const unsigned long kDefaultPixelBudget = 4ul * 1920 * 1080;

    explicit JpegImageDecoder(unsigned long pixelBudget = kDefaultPixelBudget);
    ~JpegImageDecoder() override;

    int initialize() override { return Done; }
    // The call-back is not used. 5 when the image cannot be created or is above the budget, 6 for
    // any library error or a decompression already in progress; on failure the source is released
    // with done().
    int decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                    ImageFrameCallback callback, void* first, void* second) override;

    // The denominator (1, 2, 4 or 8) that makes the picture, halved once per doubling, fit the
    // requested size.
    static unsigned int scalingDenominator(unsigned int pictureWidth, unsigned int pictureHeight,
                                           unsigned int requestedWidth, unsigned int requestedHeight);

private:
    JpegImageDecoder(const JpegImageDecoder&) = delete;
    JpegImageDecoder& operator=(const JpegImageDecoder&) = delete;

    int decode(AnyMutableImage& image, const ImageProperties* requested);
    // Destroys the decompression record and releases the source; the status.
    int release(int status);

    unsigned long m_pixelBudget;
    AnySource* m_source;
    jpeg_decompress_struct m_info;
    bool m_inUse;
    ErrorManager m_error;
    SourceManager m_sourceManager;
};

}  // namespace hal

#endif
