#include "platform/chip/DisplayScreen.h"

#include "platform/chip/AvDecoder.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Surface.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

const uint32_t DisplayScreen::TEST_CARD_BARS[8] = {0xFFBFBFBF, 0xFFBFBF00, 0xFF00BFBF, 0xFF00BF00,
                                                   0xFFBF00BF, 0xFFBF0000, 0xFF0000BF, 0xFF000000};

namespace {

inline uint32_t mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Clips a rectangle to the screen; false when nothing of it is left.
bool clipToScreen(const VideoRect& r, unsigned width, unsigned height, int* x0, int* y0, int* x1, int* y1) {
    *x0 = std::max(0, r.x);
    *y0 = std::max(0, r.y);
    *x1 = std::min(static_cast<int>(width), r.x + r.width);
    *y1 = std::min(static_cast<int>(height), r.y + r.height);
    return *x0 < *x1 && *y0 < *y1 && r.width > 0 && r.height > 0;
}

// The decoder feeding a window: the main window shows the main decoder, the picture-in-picture
// window the decoder connected to it.
VideoDecoder* windowDecoder(VideoWindow* window, unsigned index) {
    return index == 0 ? ChipPlatform::instance().videoDecoderIfOpen(0) : window->input();
}

bool videoShown(VideoWindow* window, unsigned index, VideoDecoder::Status* status) {
    VideoWindow::Settings settings;
    window->getSettings(&settings);
    if (!settings.visible) return false;
    VideoDecoder* decoder = windowDecoder(window, index);
    if (decoder == nullptr) return false;
    decoder->getStatus(status);
    return status->pictureOnDisplay;
}

// The width over the height of a picture as shown (its display aspect ratio).
double sourceAspect(const VideoStreamInfo& source, unsigned width, unsigned height) {
    switch (source.aspectRatio) {
    case VIDEO_ASPECT_4X3: return 4.0 / 3.0;
    case VIDEO_ASPECT_16X9: return 16.0 / 9.0;
    case VIDEO_ASPECT_221X1: return 2.21;
    case VIDEO_ASPECT_15X9: return 15.0 / 9.0;
    default: break;
    }
    double sar = source.sampleAspectX > 0 && source.sampleAspectY > 0 ? double(source.sampleAspectX) / source.sampleAspectY : 1.0;
    return height > 0 ? sar * width / height : 4.0 / 3.0;
}

}  // namespace

bool DisplayScreen::placePicture(const VideoWindow::Settings& window, const VideoStreamInfo& source, unsigned pictureWidth,
                                 unsigned pictureHeight, double displayPixelAspect, VideoRect* from, VideoRect* to) {
    if (pictureWidth == 0 || pictureHeight == 0 || window.position.width <= 0 || window.position.height <= 0) return false;
    // The part of the picture shown: the clip, from the clip base's coordinates to the picture's.
    VideoRect part{0, 0, static_cast<int>(pictureWidth), static_cast<int>(pictureHeight)};
    const VideoRect& clip = window.clipRect;
    const VideoRect& base = window.clipBase;
    if (clip.width > 0 && clip.height > 0 && base.width > 0 && base.height > 0) {
        part.x = static_cast<int>(int64_t(clip.x - base.x) * pictureWidth / base.width);
        part.y = static_cast<int>(int64_t(clip.y - base.y) * pictureHeight / base.height);
        part.width = static_cast<int>(int64_t(clip.width) * pictureWidth / base.width);
        part.height = static_cast<int>(int64_t(clip.height) * pictureHeight / base.height);
        part.x = std::max(0, std::min(part.x, static_cast<int>(pictureWidth) - 1));
        part.y = std::max(0, std::min(part.y, static_cast<int>(pictureHeight) - 1));
        part.width = std::max(1, std::min(part.width, static_cast<int>(pictureWidth) - part.x));
        part.height = std::max(1, std::min(part.height, static_cast<int>(pictureHeight) - part.y));
    }
    const double partAspect = sourceAspect(source, pictureWidth, pictureHeight) * (double(part.width) / pictureWidth) /
                              (double(part.height) / pictureHeight);
    const VideoRect& position = window.position;
    const double windowAspect = double(position.width) / position.height * displayPixelAspect;
    *from = part;
    *to = position;
    switch (window.contentMode) {
    case VideoWindow::CONTENT_BOX:
        // The whole part in the window at its own shape: bars above and below, or at the sides.
        if (partAspect > windowAspect * 1.001) {
            to->height = std::max(1, static_cast<int>(position.height * windowAspect / partAspect + 0.5));
            to->y = position.y + (position.height - to->height) / 2;
        } else if (partAspect < windowAspect / 1.001) {
            to->width = std::max(1, static_cast<int>(position.width * partAspect / windowAspect + 0.5));
            to->x = position.x + (position.width - to->width) / 2;
        }
        break;
    case VideoWindow::CONTENT_ZOOM:
    case VideoWindow::CONTENT_PAN_SCAN:
        // The window filled at the part's shape, the part cut at its sides or top and bottom.
        if (partAspect > windowAspect * 1.001) {
            from->width = std::max(1, static_cast<int>(part.width * windowAspect / partAspect + 0.5));
            from->x = part.x + (part.width - from->width) / 2;
        } else if (partAspect < windowAspect / 1.001) {
            from->height = std::max(1, static_cast<int>(part.height * partAspect / windowAspect + 0.5));
            from->y = part.y + (part.height - from->height) / 2;
        }
        break;
    default:
        break;  // full: the part stretched over the window
    }
    return true;
}

namespace {

}  // namespace

namespace {
// The display's width over its height as the set shows it.
double shownAspect(Display* display) {
    Display::Settings settings;
    display->getSettings(&settings);
    return settings.aspectRatio == Display::ASPECT_4X3 ? 4.0 / 3.0 : 16.0 / 9.0;
}
}  // namespace

bool DisplayScreen::compose(unsigned index) {
    Display* display = ChipPlatform::instance().display(index);
    if (display == nullptr) return false;
    Display::Settings settings;
    display->getSettings(&settings);
    if (!Display::formatSize(settings.format, &m_width, &m_height)) return false;
    m_pixels.take(static_cast<size_t>(m_width) * m_height);
    fill(0, 0, static_cast<int>(m_width), static_cast<int>(m_height), 0xFF000000u | (settings.backgroundColour & 0xFFFFFF));

    // The video windows from the bottom of the stack up (the main window first on a tie).
    VideoWindow* windows[2] = {display->window(0), display->window(1)};
    if (windows[1] != nullptr) {
        VideoWindow::Settings first, second;
        windows[0]->getSettings(&first);
        windows[1]->getSettings(&second);
        if (second.zorder < first.zorder) std::swap(windows[0], windows[1]);
    }
    int x0, y0, x1, y1;
    for (VideoWindow* window : windows) {
        if (window == nullptr) continue;
        unsigned windowIndex = window == display->window(0) ? 0 : 1;
        VideoDecoder::Status status;
        if (!videoShown(window, windowIndex, &status)) continue;
        VideoWindow::Settings settings;
        window->getSettings(&settings);
        if (!clipToScreen(settings.position, m_width, m_height, &x0, &y0, &x1, &y1)) continue;
        if (!VideoDecoder::testPattern()) {
            // The decoded picture, black where there is none (a codec the chip lacks, a scrambled
            // stream, nothing decoded yet) or the window shows no part of it.
            fill(x0, y0, x1 - x0, y1 - y0, 0xFF000000u);
            VideoDecoder* decoder = windowDecoder(window, windowIndex);
            std::shared_ptr<AvPicture> picture = decoder != nullptr ? decoder->screenPicture(true) : nullptr;
            if (picture == nullptr) continue;
            const double displayAspect = shownAspect(display);
            VideoRect from, to;
            if (!placePicture(settings, status.source, picture->width(), picture->height(), displayAspect * m_height / m_width, &from,
                              &to))
                continue;
            picture->scaleInto(from.x, from.y, from.width, from.height, m_pixels.data(), m_width, to.x, to.y, to.width, to.height, x0,
                               y0, x1, y1);
            continue;
        }
        // Each bar is a run of columns: filled as a rectangle.
        auto bar = [&](int x) {
            return std::min(static_cast<unsigned>((x - settings.position.x) * 8 / settings.position.width), 7u);
        };
        for (int x = x0; x < x1;) {
            const unsigned b = bar(x);
            int end = x + 1;
            while (end < x1 && bar(end) == b) ++end;
            fill(x, y0, end - x, y1 - y0, TEST_CARD_BARS[b]);
            x = end;
        }
    }

    if (!m_graphicsTaken || m_graphicsIndex != static_cast<int>(index)) takeGraphics(index);
    m_graphicsTaken = false;
    if (!m_frameTaken) return true;
    const Display::GraphicsSettings& graphics = m_graphics;
    const VideoRect& clip = m_clip;
    if (!clipToScreen(graphics.position, m_width, m_height, &x0, &y0, &x1, &y1)) return true;
    if (graphics.position.width == clip.width && graphics.position.height == clip.height && blendUnscaled(x0, y0, x1, y1))
        return true;
    const uint32_t* frame = m_frame.data();
    for (int y = y0; y < y1; ++y) {
        unsigned fy = static_cast<unsigned>((2ll * (y - graphics.position.y) + 1) * clip.height / (2ll * graphics.position.height));
        const uint32_t* frameRow = frame + static_cast<size_t>(fy) * clip.width;
        uint32_t* row = m_pixels.data() + static_cast<size_t>(y) * m_width;
        for (int x = x0; x < x1; ++x) {
            unsigned fx = static_cast<unsigned>((2ll * (x - graphics.position.x) + 1) * clip.width / (2ll * graphics.position.width));
            uint32_t s = frameRow[fx];
            uint32_t a = mul255(s >> 24, graphics.alpha);
            uint32_t& d = row[x];
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                out |= (mul255(sc, a) + mul255(dc, 255 - a)) << shift;
            }
            d = out;
        }
    }
    return true;
}

void DisplayScreen::fill(int x, int y, int width, int height, uint32_t colour) {
    uint32_t* pixels = m_pixels.data();
    if (pixman_fill(pixels, static_cast<int>(m_width), 32, x, y, width, height, colour)) return;
    for (int row = y; row < y + height; ++row) std::fill_n(pixels + static_cast<size_t>(row) * m_width + x, width, colour);
}

// The graphics' colour is weighted by its alpha times the graphics alpha over the opaque picture:
// pixman's source-over of the colour (read as opaque) through that alpha as a mask, with the
// same products (x * y / 255 rounded to nearest).
bool DisplayScreen::blendUnscaled(int x0, int y0, int x1, int y1) {
    const VideoRect& clip = m_clip;
    uint32_t* frame = m_frame.data();
    const int frameStride = 4 * clip.width;
    pixman_image_t* colour = pixman_image_create_bits_no_clear(PIXMAN_x8r8g8b8, clip.width, clip.height, frame, frameStride);
    pixman_image_t* alpha = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, clip.width, clip.height, frame, frameStride);
    pixman_image_t* picture = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, static_cast<int>(m_width),
                                                                static_cast<int>(m_height), m_pixels.data(),
                                                                static_cast<int>(4 * m_width));
    pixman_image_t* mask = alpha;
    if (colour != nullptr && alpha != nullptr && m_graphics.alpha != 255) {
        // The mask is the frame's alpha times the graphics alpha, in an 8-bit image of its own.
        mask = pixman_image_create_bits(PIXMAN_a8, clip.width, clip.height, nullptr, 0);
        const uint16_t g = static_cast<uint16_t>(m_graphics.alpha * 257);
        pixman_color_t constant = {0, 0, 0, g};
        pixman_image_t* times = pixman_image_create_solid_fill(&constant);
        if (mask != nullptr && times != nullptr)
            pixman_image_composite32(PIXMAN_OP_SRC, alpha, times, mask, 0, 0, 0, 0, 0, 0, clip.width, clip.height);
        if (times != nullptr) pixman_image_unref(times);
    }
    const bool made = colour != nullptr && mask != nullptr && picture != nullptr;
    if (made) {
        const int fx = x0 - m_graphics.position.x, fy = y0 - m_graphics.position.y;
        pixman_image_composite32(PIXMAN_OP_OVER, colour, mask, picture, fx, fy, fx, fy, x0, y0, x1 - x0, y1 - y0);
    }
    for (pixman_image_t* image : {colour, alpha, picture, mask != alpha ? mask : nullptr}) {
        if (image != nullptr) pixman_image_unref(image);
    }
    return made;
}

bool DisplayScreen::takeGraphics(unsigned index, bool handedOver) {
    m_graphicsTaken = false;
    m_frameTaken = false;
    Display* display = ChipPlatform::instance().display(index);
    if (display == nullptr) return false;
    m_graphicsTaken = true;
    m_graphicsIndex = static_cast<int>(index);
    display->getGraphicsSettings(&m_graphics);
    Surface* frame = handedOver ? display->pendingFramebuffer() : nullptr;
    if (frame == nullptr) frame = display->shownFramebuffer();
    if (!m_graphics.enabled || frame == nullptr) return true;
    if (m_graphics.position.width <= 0 || m_graphics.position.height <= 0) return true;
    m_clip = m_graphics.clip;
    m_clip.width = std::min(m_clip.width, static_cast<int>(frame->width()) - m_clip.x);
    m_clip.height = std::min(m_clip.height, static_cast<int>(frame->height()) - m_clip.y);
    if (m_clip.x < 0 || m_clip.y < 0 || m_clip.width <= 0 || m_clip.height <= 0) return true;
    uint32_t* out = m_frame.take(static_cast<size_t>(m_clip.width) * m_clip.height);
    m_frameTaken = true;
    // An A8R8G8B8 frame buffer is copied as it is by pixman's block transfer; others row by row.
    Surface::Memory memory;
    frame->getMemory(&memory);
    if (frame->pixelFormat() == Surface::PIXEL_A8R8G8B8 && memory.pitch % 4 == 0 &&
        reinterpret_cast<uintptr_t>(memory.buffer) % 4 == 0 &&
        pixman_blt(static_cast<uint32_t*>(memory.buffer), out, static_cast<int>(memory.pitch / 4), m_clip.width, 32, 32,
                   m_clip.x, m_clip.y, 0, 0, m_clip.width, m_clip.height))
        return true;
    for (int y = 0; y < m_clip.height; ++y)
        frame->readRow(static_cast<unsigned>(m_clip.x), static_cast<unsigned>(m_clip.y + y), static_cast<unsigned>(m_clip.width),
                       out + static_cast<size_t>(y) * m_clip.width);
    return true;
}

bool DisplayScreen::writePng(const std::string& path) const { return writePng(path, m_pixels.data(), m_width, m_height); }

bool DisplayScreen::writePng(const std::string& path, const uint32_t* picture, unsigned width, unsigned height) {
    if (picture == nullptr || width == 0 || height == 0) return false;
    // Rows of 8-bit red, green and blue, each starting on a 4-byte boundary (pixman's images).
    const size_t stride = (3 * static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
    std::unique_ptr<uint8_t[]> rgb(new uint8_t[stride * height]);
    // pixman reads the source image only (PIXMAN_OP_SRC).
    uint32_t* pixels = const_cast<uint32_t*>(picture);
    pixman_image_t* from = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, static_cast<int>(width), static_cast<int>(height),
                                                             pixels, static_cast<int>(4 * width));
    pixman_image_t* to = pixman_image_create_bits_no_clear(PIXMAN_b8g8r8, static_cast<int>(width), static_cast<int>(height),
                                                           reinterpret_cast<uint32_t*>(rgb.get()), static_cast<int>(stride));
    if (from != nullptr && to != nullptr) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, static_cast<int>(width),
                                 static_cast<int>(height));
    } else {
        for (unsigned y = 0; y < height; ++y) {
            const uint32_t* in = pixels + static_cast<size_t>(y) * width;
            uint8_t* out = rgb.get() + y * stride;
            for (unsigned x = 0; x < width; ++x) {
                out[3 * x] = static_cast<uint8_t>(in[x] >> 16);
                out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
                out[3 * x + 2] = static_cast<uint8_t>(in[x]);
            }
        }
    }
    if (from != nullptr) pixman_image_unref(from);
    if (to != nullptr) pixman_image_unref(to);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // Written fast (rows unfiltered, a lighter compression): a fifth of the time of the default's
    // trial of every filter on every row, for files of the same pixels about half as large again.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // The row stride counts components: one byte each.
    int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.get(), static_cast<png_int_32>(stride), nullptr);
    png_image_free(&image);
    return written != 0;
}

bool DisplayScreen::savePng(unsigned index, const std::string& path) {
    DisplayScreen screen;
    return screen.compose(index) && screen.writePng(path);
}
