// hal::ApngDemuxer: the chunk layout of an animated PNG (acTL, fcTL and fdAT beside the standard
// chunks) held in memory, and each of its frames made into a standalone PNG that a stock PNG
// library decodes as a still picture: an IHDR of the frame's size (the file's depth, colour type
// and interlace), the file's PLTE, tRNS and pHYs, the frame's data as IDAT, and IEND.
//
// Every chunk it uses is checked against its CRC; the fcTL and fdAT sequence numbers must run on
// from 0 without a gap, and every frame must lie within the picture (a frame that is the default
// image must be the whole of it). A frame that fails a check, or whose chunks were cut off, is
// bad, and so is every frame after it. A file without a usable acTL before its first IDAT is not
// animated: the PNG library decodes it as it is.
#ifndef HAL_APNGDEMUXER_H
#define HAL_APNGDEMUXER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hal {

class ApngDemuxer {
public:
    enum Dispose { DISPOSE_NONE = 0, DISPOSE_BACKGROUND = 1, DISPOSE_PREVIOUS = 2 };
    enum Blend { BLEND_SOURCE = 0, BLEND_OVER = 1 };

    struct Frame {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t x = 0;
        uint32_t y = 0;
        uint16_t delayNumerator = 0;
        uint16_t delayDenominator = 0;
        uint8_t dispose = DISPOSE_NONE;
        uint8_t blend = BLEND_SOURCE;
        bool good = true;
        // The frame's compressed data: offsets and lengths within the file.
        std::vector<std::pair<size_t, size_t>> data;

        // How long the frame stays, in milliseconds: numerator / denominator seconds, a
        // denominator of 0 counting as 100.
        uint32_t delayMs() const;
        // Whether it covers the whole picture from its top-left corner.
        bool whole(uint32_t pictureWidth, uint32_t pictureHeight) const {
            return x == 0 && y == 0 && width == pictureWidth && height == pictureHeight;
        }
    };

    // Reads the layout of the file (which is not copied and must outlive the demuxer); true when it
    // is an animated PNG.
    bool parse(const unsigned char* file, size_t length);

    bool animated() const { return m_animated; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    // The number of frames acTL announces.
    uint32_t numberOfFrames() const { return m_numberOfFrames; }
    // Frames found, good or bad.
    size_t framesFound() const { return m_frames.size(); }
    // Frame index; null when it is missing or bad.
    const Frame* frame(unsigned index) const;
    // Whether the picture can show through somewhere though no frame is translucent: the first
    // frame leaves part of it empty, or a frame is disposed to the background.
    bool mayShowThrough() const;
    // The standalone PNG of a good frame; false for a missing or bad one.
    bool buildFramePng(unsigned index, std::vector<unsigned char>& png) const;

private:
    struct Span {
        size_t offset = 0;
        size_t length = 0;
        bool present = false;
    };

    // Ends the walk at a damaged chunk: the frame being gathered, and every later one, is bad.
    void damage();
    bool readFrameControl(const unsigned char* data, size_t length, bool defaultImage);
    void appendChunk(std::vector<unsigned char>& png, const char* type, const unsigned char* data, size_t length) const;

    const unsigned char* m_file = nullptr;
    size_t m_length = 0;
    bool m_animated = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_numberOfFrames = 0;
    unsigned char m_header[13] = {};
    Span m_palette;
    Span m_transparency;
    Span m_resolution;
    std::vector<Frame> m_frames;
    // The frame being gathered and whether its data may still grow.
    bool m_gathering = false;
};

}  // namespace hal

#endif
