#include "platform/chip/DisplayScreen.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Surface.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

bool videoShown(VideoWindow* window, unsigned index) {
    VideoWindow::Settings settings;
    window->getSettings(&settings);
    if (!settings.visible) return false;
    VideoDecoder* decoder = windowDecoder(window, index);
    if (decoder == nullptr) return false;
    VideoDecoder::Status status;
    decoder->getStatus(&status);
    return status.pictureOnDisplay;
}

}  // namespace

bool DisplayScreen::compose(unsigned index) {
    Display* display = ChipPlatform::instance().display(index);
    if (display == nullptr) return false;
    Display::Settings settings;
    display->getSettings(&settings);
    if (!Display::formatSize(settings.format, &m_width, &m_height)) return false;
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0xFF000000u | (settings.backgroundColour & 0xFFFFFF));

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
        if (!videoShown(window, windowIndex)) continue;
        VideoWindow::Settings settings;
        window->getSettings(&settings);
        if (!clipToScreen(settings.position, m_width, m_height, &x0, &y0, &x1, &y1)) continue;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                unsigned bar = static_cast<unsigned>((x - settings.position.x) * 8 / settings.position.width);
                m_pixels[static_cast<size_t>(y) * m_width + x] = TEST_CARD_BARS[std::min(bar, 7u)];
            }
        }
    }

    if (!m_graphicsTaken || m_graphicsIndex != static_cast<int>(index)) takeGraphics(index);
    m_graphicsTaken = false;
    if (m_frame.empty()) return true;
    const Display::GraphicsSettings& graphics = m_graphics;
    const VideoRect& clip = m_clip;
    if (!clipToScreen(graphics.position, m_width, m_height, &x0, &y0, &x1, &y1)) return true;
    for (int y = y0; y < y1; ++y) {
        unsigned fy = static_cast<unsigned>((2ll * (y - graphics.position.y) + 1) * clip.height / (2ll * graphics.position.height));
        const uint32_t* frameRow = &m_frame[static_cast<size_t>(fy) * clip.width];
        for (int x = x0; x < x1; ++x) {
            unsigned fx = static_cast<unsigned>((2ll * (x - graphics.position.x) + 1) * clip.width / (2ll * graphics.position.width));
            uint32_t s = frameRow[fx];
            uint32_t a = mul255(s >> 24, graphics.alpha);
            uint32_t& d = m_pixels[static_cast<size_t>(y) * m_width + x];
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

bool DisplayScreen::takeGraphics(unsigned index) {
    m_graphicsTaken = false;
    m_frame.clear();
    Display* display = ChipPlatform::instance().display(index);
    if (display == nullptr) return false;
    m_graphicsTaken = true;
    m_graphicsIndex = static_cast<int>(index);
    display->getGraphicsSettings(&m_graphics);
    Surface* frame = display->shownFramebuffer();
    if (!m_graphics.enabled || frame == nullptr) return true;
    if (m_graphics.position.width <= 0 || m_graphics.position.height <= 0) return true;
    m_clip = m_graphics.clip;
    m_clip.width = std::min(m_clip.width, static_cast<int>(frame->width()) - m_clip.x);
    m_clip.height = std::min(m_clip.height, static_cast<int>(frame->height()) - m_clip.y);
    if (m_clip.x < 0 || m_clip.y < 0 || m_clip.width <= 0 || m_clip.height <= 0) return true;
    m_frame.resize(static_cast<size_t>(m_clip.width) * m_clip.height);
    uint32_t* out = m_frame.data();
    for (int y = 0; y < m_clip.height; ++y) {
        for (int x = 0; x < m_clip.width; ++x) *out++ = frame->readPixel(m_clip.x + x, m_clip.y + y);
    }
    return true;
}

bool DisplayScreen::writePng(const std::string& path) const {
    if (m_width == 0 || m_height == 0) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(m_width) * m_height * 3);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(m_pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(m_pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(m_pixels[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = m_width;
    image.height = m_height;
    image.format = PNG_FORMAT_RGB;
    int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return written != 0;
}

bool DisplayScreen::savePng(unsigned index, const std::string& path) {
    DisplayScreen screen;
    return screen.compose(index) && screen.writePng(path);
}
