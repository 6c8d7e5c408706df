// DisplayScreen: what a display of the simulated chip shows, as a picture: the display's
// background colour, the decoded picture in each video window where video runs or a picture is
// held (the picture-in-picture window's over the main one), scaled (libswscale) from the window's
// clip into its rectangle as its content mode says (box: the whole clip at its shape with bars,
// zoom: the window filled and the clip cut, full: stretched) and black where no picture could be
// decoded; the decoder's test pattern (colour bars) in its place where a test asks for it; and the graphics frame buffer on screen over both (scaled from its clip rectangle into
// its position, blended by its pixels' alpha and the graphics alpha). The picture is opaque, at
// the size of the display's video format, and can be written as a PNG file (libpng). Fills, the
// unscaled blend, the copy of the frame buffer and the conversion to the PNG's rows are pixman's
// (libpixman-1), with the same arithmetic as the per-pixel loops of a scaled frame buffer.
#ifndef PLATFORM_CHIP_DISPLAYSCREEN_H
#define PLATFORM_CHIP_DISPLAYSCREEN_H

#include "platform/chip/Display.h"
#include "platform/chip/VideoStreamInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DisplayScreen {
public:
    // The colours of the test card's eight bars, left to right (75% bars).
    static const uint32_t TEST_CARD_BARS[8];

    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    // 0xFFRRGGBB.
    uint32_t pixel(unsigned x, unsigned y) const { return m_pixels.data()[static_cast<size_t>(y) * m_width + x]; }
    // The picture's rows, width() pixels each (0xFFRRGGBB); null before the first composition.
    const uint32_t* pixels() const { return m_pixels.data(); }

    // Takes a copy of the graphics frame buffer display index shows and of its settings: the one
    // part of the picture that the graphics driver changes under its lock. A caller that holds that
    // lock takes the graphics and composes after letting it go; false for an unknown display.
    // handedOver: the frame buffer handed over for the display's next refresh, when one waits for
    // it, rather than the one on screen (the picture the display shows from that refresh on).
    bool takeGraphics(unsigned index, bool handedOver = false);
    // Composes what display index shows now, with the graphics taken before (taken now when they
    // were not); false for an unknown display.
    bool compose(unsigned index);
    // Writes the picture as an 8-bit RGB PNG, fast rather than small (libpng's fast writing);
    // false when the file cannot be written.
    bool writePng(const std::string& path) const;
    // Writes rows of 0xXXRRGGBB pixels (the top byte ignored), `width` a row, as such a PNG.
    static bool writePng(const std::string& path, const uint32_t* pixels, unsigned width, unsigned height);

    // Composes display index and writes it.
    static bool savePng(unsigned index, const std::string& path);

    // Where a picture of pictureWidth x pictureHeight goes in a window: the part of the picture
    // (`from`, in its pixels) and the rectangle on the display (`to`), for the window's clip and
    // content mode; displayPixelAspect is the width over the height of the display's pixels.
    // False when the window or picture is empty.
    static bool placePicture(const VideoWindow::Settings& window, const VideoStreamInfo& source, unsigned pictureWidth,
                             unsigned pictureHeight, double displayPixelAspect, VideoRect* from, VideoRect* to);

private:
    // Pixels kept from one composition to the next: grown when a larger picture needs it, never
    // cleared (every composition writes all it reads).
    class Pixels {
    public:
        Pixels() = default;
        ~Pixels() { delete[] m_pixels; }
        uint32_t* take(size_t count) {
            if (count > m_capacity) {
                delete[] m_pixels;
                m_pixels = new uint32_t[count];
                m_capacity = count;
            }
            return m_pixels;
        }
        uint32_t* data() const { return m_pixels; }

    private:
        Pixels(const Pixels&) = delete;
        Pixels& operator=(const Pixels&) = delete;
        uint32_t* m_pixels = nullptr;
        size_t m_capacity = 0;
    };

    // Sets the pixels of a rectangle of the picture to a colour.
    void fill(int x, int y, int width, int height, uint32_t colour);
    // Blends the graphics taken over the picture's rectangle x0, y0 to x1, y1 where the clip is
    // shown at its own size; false when pixman could not make its images.
    bool blendUnscaled(int x0, int y0, int x1, int y1);

    unsigned m_width = 0;
    unsigned m_height = 0;
    Pixels m_pixels;
    // The graphics taken: their settings, the frame buffer's clip rectangle (cut to the frame
    // buffer) and its pixels, row by row; none when the display shows no graphics.
    bool m_graphicsTaken = false;
    int m_graphicsIndex = -1;
    Display::GraphicsSettings m_graphics;
    VideoRect m_clip;
    bool m_frameTaken = false;
    Pixels m_frame;
};

#endif
