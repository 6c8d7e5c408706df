// URect: a rectangle of screen geometry. Edges are kept as left, top, right and bottom; right and
// bottom are exclusive (width = right - left, height = bottom - top), and a rectangle is empty
// when left >= right or top >= bottom. Constructors store the edges as given: no operation
// normalises a rectangle unless Normalize() is called.
#ifndef UTILITIES_URECT_H
#define UTILITIES_URECT_H

#include "utilities/UPoint.h"
#include "utilities/USize.h"

class URect {
public:
    URect() : left(0), top(0), right(0), bottom(0) {}
    // Note the argument order: top, left, bottom, right.
    URect(int top_, int left_, int bottom_, int right_) : left(left_), top(top_), right(right_), bottom(bottom_) {}
    URect(const UPoint& topLeft, const UPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
    URect(const UPoint& topLeft, const USize& size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.width), bottom(topLeft.y + size.height) {}

    // Sets all four edges to 0.
    void Empty() { left = top = right = bottom = 0; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    USize Size() const { return USize(Width(), Height()); }
    UPoint TopLeft() const { return UPoint(left, top); }
    UPoint BottomRight() const { return UPoint(right, bottom); }

    bool IsEmpty() const { return left >= right || top >= bottom; }
    // True when the point lies inside (right and bottom edges excluded).
    bool InRect(const UPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    // True when r lies within this rectangle.
    bool InRect(const URect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    // Edges count as inside here: rectangles that only touch intersect.
    bool Intersects(const URect& r) const {
        return top <= r.bottom && r.top <= bottom && left <= r.right && r.left <= right;
    }

    void IntersectWith(const URect& r);
    void UniteWith(const URect& r);
    void Normalize();
    void Offset(const UPoint& p);
    void moveTo(const UPoint& p);
    void Grow(int n);

    // Two empty rectangles are equal whatever their edges; otherwise all four edges must agree.
    bool operator==(const URect& r) const;
    bool operator!=(const URect& r) const { return !(*this == r); }

    int left;
    int top;
    int right;
    int bottom;
};

#endif
