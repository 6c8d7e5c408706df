// hal::TextScroller: the scroll offset of the texts of one surface (the UI surface owns it and
// sets it on the thread that renders the surface; the text commands read it at each execution).
// Only the y position moves text.
#ifndef HAL_TEXTSCROLLER_H
#define HAL_TEXTSCROLLER_H

namespace hal {

class AnySurface;

class TextScroller {
public:
    TextScroller() : m_x(0), m_y(0) {}

    // Stores the position and marks the whole surface dirty.
    void setScrollPosition(AnySurface& surface, int x, int y);
    int getXPosition() const { return m_x; }
    int getYPosition() const { return m_y; }

private:
    int m_x;
    int m_y;
};

}  // namespace hal

#endif
