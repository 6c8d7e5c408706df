// The browser's mouse pointer on the pointer plane (purpose 1): the theme's four cursor images
// with their click points, the position in pointer-plane pixels, the image drawn at it, and the
// rule that pure moves reach the engine at most once per 200 ms (clicks always go; the pointer
// timer of the processor sends the final position of a fast movement 500 ms later).
//
// update() runs on the mouse reader thread or the command thread under the pointer's mutex.
#ifndef DAVED_DAVEDPOINTER_H
#define DAVED_DAVEDPOINTER_H

#include "platform/browser/engine/DavedEngine.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>

class DavedHtmlTheme;

class DavedPointer {
public:
    enum Image { POINTER = 0, POINTER_SELECTED = 1, HAND = 2, HAND_SELECTED = 3, IMAGE_COUNT = 4 };
    enum { MOVE_INTERVAL_MS = 200, EDGE_MARGIN = 5 };

    // What update() asks the caller to send: the position in browser-plane pixels.
    struct Send {
        bool send;
        int x;
        int y;
    };

    DavedPointer();
    ~DavedPointer();
    // The theme's cursor images and click points; true when all four images loaded.
    bool loadImages(const DavedHtmlTheme& theme);
    // The pointer plane (ARGB8888 pixels, rows of width; null: nothing drawn) and the browser
    // plane's size; update(x, y, w, h) recomposes an area of the plane after a draw.
    void setPlane(uint32_t* pixels, int width, int height, int browserWidth, int browserHeight,
                  void (*update)(int x, int y, int width, int height, void* datum), void* datum);
    // Moves by (dx, dy), draws, and says whether (and where) the engine is to be told.
    Send update(int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event, uint32_t nowMs);
    // The over-link flag; true when it changed.
    bool setOverLink(bool over);
    bool overLink() const { return m_overLink; }
    // Clears the last drawn rectangle.
    void clear();
    // The position in browser-plane pixels, and the last one sent.
    void browserPosition(int& x, int& y) const;
    void lastSent(int& x, int& y) const;
    int x() const { return m_x; }
    int y() const { return m_y; }
    // The last rectangle drawn (x, y, width, height).
    GOGI_Rect drawn() const { return m_drawn; }
    Image lastImage() const { return m_lastImage; }

private:
    struct Picture {
        std::unique_ptr<uint32_t[]> pixels;  // ARGB
        int width = 0;
        int height = 0;
    };
    void fill(const GOGI_Rect& rect, uint32_t colour);

    ZidadMutex m_mutex;
    Picture m_images[IMAGE_COUNT];
    int m_pointerHotX = 0, m_pointerHotY = 0, m_handHotX = 0, m_handHotY = 0;
    uint32_t* m_plane = nullptr;
    int m_width = 0, m_height = 0, m_browserWidth = 1, m_browserHeight = 1;
    void (*m_update)(int, int, int, int, void*) = nullptr;
    void* m_datum = nullptr;
    // Read by the pointer timer without the mutex.
    std::atomic<int> m_x{0}, m_y{0};
    std::atomic<int> m_sentX{0}, m_sentY{0};
    bool m_everSent = false;
    uint32_t m_lastSendMs = 0;
    bool m_overLink = false;
    GOGI_Rect m_drawn = {0, 0, 0, 0};
    Image m_lastImage = POINTER;
};

#endif
