// The browser's mouse pointer: see DavedPointer.h.
#include "daved/DavedPointer.h"

#include "daved/DavedHtmlTheme.h"
#include "daved/PngUtility.h"

#include <algorithm>
#include <cstdio>

namespace {

// Keeps the pointer's position, draws its image into the pointer plane and decides which moves are
// worth sending. The keys below stand in the order of the Image enum, which indexes both them and
// m_images. loadImages and setPlane supply what update draws with; update then erases, draws and
// recomposes under the mutex, and clear removes the picture without touching the position.
// Positions are kept in pointer-plane pixels and converted to browser-plane pixels when handed
// out.
const char* const kImageKeys[DavedPointer::IMAGE_COUNT] = {"CURSOR_POINTER_IMAGE", "CURSOR_POINTER_SELECTED_IMAGE",
                                                          "CURSOR_HAND_IMAGE", "CURSOR_HAND_SELECTED_IMAGE"};

// A value such as "12,4" gives x 12 and y 4. A missing value, or one without both numbers, gives
// the image's top left corner.
void hotSpot(const DavedHtmlTheme& theme, const char* key, int& x, int& y) {
    const char* value = theme.value(key);
    int a = 0, b = 0;
    if (value && std::sscanf(value, "%d,%d", &a, &b) == 2) {
        x = a;
        y = b;
    } else {
        x = y = 0;
    }
}

}  // namespace

DavedPointer::DavedPointer() { m_mutex.initialise(); }

DavedPointer::~DavedPointer() { m_mutex.terminate(); }

bool DavedPointer::loadImages(const DavedHtmlTheme& theme) {
    ZidadMutexLock hold(m_mutex);
    bool all = true;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        // Emptied first, so an image that fails to load leaves nothing to draw instead of the
        // previous theme's picture.
        m_images[i] = Picture();
        const char* file = theme.value(kImageKeys[i]);
        unsigned width = 0, height = 0, channels = 0;
        std::unique_ptr<unsigned char[]> bytes(
            file ? PngUtility::loadPNG(theme.filePath(file).c_str(), width, height, channels) : nullptr);
        if (!bytes || (channels != 3 && channels != 4)) {
            all = false;
            continue;
        }
        Picture& picture = m_images[i];
        picture.pixels.reset(new uint32_t[size_t(width) * height]);
        for (size_t p = 0; p < size_t(width) * height; ++p) {
            const unsigned char* s = &bytes[p * channels];
            uint32_t alpha = channels == 4 ? s[3] : 255;
            // Packs the PNG's bytes into one ARGB word: red 255, green 128, blue 0 without an
            // alpha channel becomes 0xFFFF8000.
            picture.pixels[p] = alpha << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
        }
        picture.width = int(width);
        picture.height = int(height);
    }
    hotSpot(theme, "CURSOR_POINTER_CLICK_POINT", m_pointerHotX, m_pointerHotY);
    hotSpot(theme, "CURSOR_HAND_CLICK_POINT", m_handHotX, m_handHotY);
    return all;
}

void DavedPointer::setPlane(uint32_t* pixels, int width, int height, int browserWidth, int browserHeight,
                            void (*update)(int, int, int, int, void*), void* datum) {
    ZidadMutexLock hold(m_mutex);
    m_plane = pixels;
    m_width = width;
    m_height = height;
    // At least 1, because update divides by both sizes.
    m_browserWidth = browserWidth > 0 ? browserWidth : 1;
    m_browserHeight = browserHeight > 0 ? browserHeight : 1;
    m_update = update;
    m_datum = datum;
}

// Takes no lock itself: update and clear call it with the mutex held. The rectangle is cut to the
// plane, so it may reach past the edges.
void DavedPointer::fill(const GOGI_Rect& rect, uint32_t colour) {
    if (!m_plane) return;
    for (int y = std::max(0, rect.y); y < std::min(m_height, rect.y + rect.height); ++y)
        for (int x = std::max(0, rect.x); x < std::min(m_width, rect.x + rect.width); ++x) m_plane[size_t(y) * m_width + x] = colour;
}

DavedPointer::Send DavedPointer::update(int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event, uint32_t nowMs) {
    ZidadMutexLock hold(m_mutex);
    bool pressed = button != GOGI_MOUSE_BUTTON_NONE && event != GOGI_MOUSE_UP;
    // Over a link, no button shows the hand and a pressed one the selected hand, while a release
    // shows the plain pointer until the next update without a button.
    Image image = m_overLink ? (button == GOGI_MOUSE_BUTTON_NONE ? HAND : pressed ? HAND_SELECTED : POINTER)
                             : (pressed ? POINTER_SELECTED : POINTER);
    bool hand = image == HAND || image == HAND_SELECTED;
    int hotX = hand ? m_handHotX : m_pointerHotX, hotY = hand ? m_handHotY : m_pointerHotY;
    m_lastImage = image;
    // The outer max wins, so a plane narrower than the margin gives 0, not a negative position. On
    // a plane 1280 wide the largest x is 1275.
    m_x = std::max(0, std::min(m_x.load() + dx, m_width - EDGE_MARGIN));
    m_y = std::max(0, std::min(m_y.load() + dy, m_height - EDGE_MARGIN));
    Send send = {false, 0, 0};
    // The unsigned difference survives the clock's wrap: from 4294967290 to 200 it is 206, so the
    // move is due. A gap of exactly 200 is still held back.
    bool due = button != GOGI_MOUSE_BUTTON_NONE || !m_everSent || nowMs - m_lastSendMs > MOVE_INTERVAL_MS;
    // A buttonless move by (0, 0) is a request to redraw and is not sent.
    if (due && (event != GOGI_MOUSE_MOVE || dx != 0 || dy != 0)) {
        send.send = true;
        browserPosition(send.x, send.y);
        m_sentX = send.x;
        m_sentY = send.y;
        m_lastSendMs = nowMs;
        m_everSent = true;
    }
    GOGI_Rect old = m_drawn;
    // Erased before the new image is drawn; the other way round would wipe out the part where both
    // overlap.
    if (old.width > 0 && old.height > 0) fill(old, 0);
    const Picture& picture = m_images[image];
    // Click points are in browser-plane pixels. With a plane 1280 wide and a browser 1920 wide, a
    // click point at 6 moves the image 4 pixels left.
    int left = m_x.load() - hotX * m_width / m_browserWidth;
    int top = m_y.load() - hotY * m_height / m_browserHeight;
    // The part of the image inside the plane.
    const int shownLeft = std::max(0, left), shownTop = std::max(0, top);
    const int shownRight = std::min(m_width, left + picture.width), shownBottom = std::min(m_height, top + picture.height);
    GOGI_Rect now = {shownLeft, shownTop, std::max(0, shownRight - shownLeft), std::max(0, shownBottom - shownTop)};
    if (m_plane && picture.pixels) {
        // Cut at the plane's top or left edge: the image's first rows or columns are not drawn.
        const int skipX = now.x - left, skipY = now.y - top;
        for (int row = skipY; row < picture.height; ++row) {
            int py = top + row;
            if (py >= m_height) break;
            for (int col = skipX; col < picture.width; ++col) {
                int px = left + col;
                if (px >= m_width) break;
                // Copied with its alpha, not blended with what the plane holds.
                m_plane[size_t(py) * m_width + px] = picture.pixels[size_t(row) * picture.width + col];
            }
        }
    }
    m_drawn = now;
    if (m_update) {
        // One area covers both the erased and the drawn image: x 100 to 132 and x 110 to 142 give
        // x 100, width 42. An empty old rectangle is left out, or its zero corner would stretch
        // the area to the plane's origin.
        int x0 = old.width > 0 ? std::min(old.x, now.x) : now.x, y0 = old.height > 0 ? std::min(old.y, now.y) : now.y;
        int x1 = std::max(old.x + old.width, now.x + now.width), y1 = std::max(old.y + old.height, now.y + now.height);
        m_update(x0, y0, x1 - x0, y1 - y0, m_datum);
    }
    return send;
}

bool DavedPointer::setOverLink(bool over) {
    ZidadMutexLock hold(m_mutex);
    bool changed = m_overLink != over;
    m_overLink = over;
    return changed;
}

void DavedPointer::clear() {
    ZidadMutexLock hold(m_mutex);
    if (m_drawn.width > 0 && m_drawn.height > 0) {
        fill(m_drawn, 0);
        if (m_update) m_update(m_drawn.x, m_drawn.y, m_drawn.width, m_drawn.height, m_datum);
    }
    // Emptied so that a second clear does nothing and the next update has nothing to erase.
    m_drawn = GOGI_Rect{0, 0, 0, 0};
}

void DavedPointer::browserPosition(int& x, int& y) const {
    int px = m_x.load(), py = m_y.load();
    // Multiplied in 64 bits before dividing, to avoid overflow: 640 on a plane 1280 wide is 960 in
    // a browser 1920 wide. Without a plane size the position passes unchanged.
    x = m_width > 0 ? int(int64_t(px) * m_browserWidth / m_width) : px;
    y = m_height > 0 ? int(int64_t(py) * m_browserHeight / m_height) : py;
}

void DavedPointer::lastSent(int& x, int& y) const {
    x = m_sentX;
    y = m_sentY;
}
