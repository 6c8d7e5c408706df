// hal::PngImageDecoderImpl: one PNG decoding: a still picture, or an animated one from its first
// frame until it is stopped. It drives the PNG library (libpng) one row at a time through the row
// decoder's steps: startDecoding, readHeader, startPass, decodeRow (every row of every pass, rows
// restarting at 0 in each of the 7 passes of an interlaced picture), finish; abort releases
// everything. States: 0 idle, 1 started, 2 header read, 3 in a pass, 5 pass complete, 6 image
// complete, 7 failed (the source then released with done()).
//
// Output: palette-indexed (CLUT8, with the PLTE and tRNS colours, or a grey ramp of 2^depth
// entries with the tRNS grey transparent) for greyscale and palette pictures unless ARGB8888 is
// requested; ARGB8888 otherwise (blue, green, red, alpha in memory).
//
// An animated picture (see ApngDemuxer) keeps the whole file. Each frame is decoded as a
// standalone PNG and placed on a private canvas at its offsets, with its blend and, before the
// next frame, its disposal; the canvas is then copied into the caller's image in one go, so the
// image never shows half a frame. Frames advance on the decoder thread (isReadyToDecode,
// decodeNextFrame), which calls the frame call-back after each.
//
// The library leaves its errors by long jump: every step that calls it sets the jump point itself
// and holds no object with a destructor across the call.
#ifndef HAL_PNGIMAGEDECODERIMPL_H
#define HAL_PNGIMAGEDECODERIMPL_H

#include "hal/AnyImageDecoder.h"
#include "hal/ApngDemuxer.h"
#include "hal/DynamicPalette.h"
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "utilities/URect.h"
#include "utilities/ZidadMutex.h"

#include <png.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace hal {

class PngImageDecoderImpl : public AnyImageDecoder {
public:
    enum State { IDLE = 0, STARTED = 1, HEADER_READ = 2, IN_PASS = 3, PASS_COMPLETE = 5, IMAGE_COMPLETE = 6, FAILED = 7 };

    PngImageDecoderImpl();
    ~PngImageDecoderImpl() override;

    // Creates the mutex; 5 when it cannot.
    int initialize() override;
    // The first frame, under the mutex: copies the whole source, decodes the first frame into the
    // image and, for a still picture, finishes.
    int decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                    ImageFrameCallback callback, void* first, void* second) override;

    // The row decoder.
    virtual int startDecoding(AnySource& source, const ImageProperties* requested);
    virtual int readHeader();
    // The properties of the picture being decoded (null before the header).
    virtual const ImageProperties* imageProperties() const { return m_properties.get(); }
    virtual int remainingPasses() const { return m_remainingPasses; }
    virtual int remainingRows() const { return m_remainingRows; }
    virtual int startPass();
    virtual int decodeRow(void* row);
    virtual int finish();
    virtual void abort();

    // For the decoder thread.
    bool isAnimated() const { return m_animated; }
    bool isObjectOk(void* first) const { return first == m_first; }
    // True when the frames are decoded into this image.
    bool decodesInto(const AnyMutableImage* image) const { return image == m_target; }
    // The current frame's delay has passed by now (never when it is 0).
    bool isReadyToDecode(uint32_t now) const;
    // Milliseconds from now until the current frame's delay has passed: 0 when it has, -1 when
    // no frame will come (not animated, or on its last frame).
    int64_t msUntilReady(uint32_t now) const;
    // The next frame, under the mutex, then the call-back; the status of the frame (0 also when
    // none is left).
    int decodeNextFrame(uint32_t now);

    int state() const { return m_state; }
    unsigned frameCounter() const { return m_frameCounter; }
    uint32_t frameDelay() const { return m_frameDelay; }
    unsigned numberOfFrames() const { return m_numberOfFrames; }
    // The text of the library's last error ("" when none).
    const char* lastError() const { return m_lastError; }

private:
    PngImageDecoderImpl(const PngImageDecoderImpl&) = delete;
    PngImageDecoderImpl& operator=(const PngImageDecoderImpl&) = delete;

    // Library hooks.
    static png_voidp allocate(png_structp png, png_alloc_size_t size);
    static void release(png_structp png, png_voidp block);
    static void error(png_structp png, png_const_charp message);
    static void warning(png_structp png, png_const_charp message);
    static void readData(png_structp png, png_bytep data, size_t length);

    // Releases the source with done() and marks the decoding failed; returns the status.
    int fail(int status);
    int createDecodingStructures();
    void destroyDecodingStructures();
    // The header chunks, the properties and the conversions, with the jump point set.
    int readInfo();
    int setUpOutput();
    // The palette of CLUT8 output; false (and none) when it cannot be built.
    int buildPalette(int colourType, int depth);
    int readRow(void* row);
    int readEnd();

    // Decodes frame index (0 for a still picture) onto the canvas and copies it into the target.
    int decodeFrame(unsigned index);
    int decodeRows(AnyMutableImage& into);
    void disposePrevious();
    void place(const MutableImage& frame, const ApngDemuxer::Frame& control);
    unsigned char transparentIndex() const;

    int m_state;
    AnySource* m_source;
    png_structp m_png;
    png_infop m_info;
    std::unique_ptr<ImageProperties> m_properties;
    const ImageProperties* m_requested;
    // The properties asked of decodeImage, kept for the later frames of an animation: the
    // caller's own copy is gone by then.
    ImageProperties m_requestedCopy;
    std::unique_ptr<DynamicPalette> m_palette;
    bool m_animated;
    int m_passes;
    int m_remainingPasses;
    int m_remainingRows;
    unsigned m_frameCounter;
    uint32_t m_frameDelay;
    unsigned m_numberOfFrames;
    uint32_t m_frameWidth;
    uint32_t m_frameHeight;
    std::unique_ptr<unsigned char[]> m_file;
    unsigned m_fileLength;
    std::unique_ptr<MemoryBufferSource> m_fileSource;
    ApngDemuxer m_demuxer;
    std::vector<unsigned char> m_framePng;
    AnyMutableImage* m_target;
    MutableImage m_canvas;
    MutableImage m_frame;
    MutableImage m_saved;
    // The disposal still to be done for the frame on show.
    int m_pendingDispose;
    URect m_pendingArea;
    ImageFrameCallback m_callback;
    void* m_first;
    void* m_second;
    uint32_t m_lastFrameTime;
    ZidadMutex m_mutex;
    char m_lastError[128];
};

}  // namespace hal

#endif
