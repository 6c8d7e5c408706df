// zaze::Scissors: one clipping rectangle, with which blits clip a destination rectangle and the
// source rectangle that feeds it together, scaled pairs included.
#ifndef HAL_ZAZE_SCISSORS_H
#define HAL_ZAZE_SCISSORS_H

#include "utilities/URect.h"

namespace zaze {

class Scissors {
public:
    Scissors() {}
    Scissors(int width, int height) : m_rect(UPoint(0, 0), USize(width, height)) {}
    explicit Scissors(const USize& size) : m_rect(UPoint(0, 0), size) {}
    explicit Scissors(const URect& rect) : m_rect(rect) {}

    const URect& rect() const { return m_rect; }

    // Intersects the rectangle with the scissors, in place.
    void clip(URect& rect) const { rect.IntersectWith(m_rect); }
    // The intersection of the rectangle with the scissors; the scissors' rectangle for none.
    URect clip(const URect* rect) const;
    // Clips a destination rectangle (by these scissors) and the source rectangle that feeds it
    // (by the source's scissors): each edge one of them loses, the other loses too, scaled by the
    // ratio of their sizes when they differ in size (to the nearest pixel, halves toward zero).
    // False, with both emptied, when either ends up empty.
    bool clip(URect& destination, const Scissors& sourceScissors, URect& source) const;

private:
    URect m_rect;
};

}  // namespace zaze

#endif
