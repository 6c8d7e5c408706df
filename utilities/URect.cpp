#include "utilities/URect.h"

// Shrinks the rectangle to its overlap with r. An empty rectangle stays as it is; an empty r,
// or an overlap with bottom above top or right left of left, makes all edges 0. An overlap of
// zero width or height keeps its edges (and is empty).
void URect::IntersectWith(const URect& r) {
    if (IsEmpty()) return;
    if (r.IsEmpty()) {
        Empty();
        return;
    }
    if (left == r.left && top == r.top && right == r.right && bottom == r.bottom) return;
    if (r.left > left) left = r.left;
    if (r.top > top) top = r.top;
    if (r.right < right) right = r.right;
    if (r.bottom < bottom) bottom = r.bottom;
    if (bottom < top || right < left) Empty();
}

// Grows the rectangle to the bounding box of itself and r; empty rectangles take no part.
void URect::UniteWith(const URect& r) {
    if (r.IsEmpty()) return;
    if (IsEmpty()) {
        *this = r;
        return;
    }
    if (r.left < left) left = r.left;
    if (r.top < top) top = r.top;
    if (r.right > right) right = r.right;
    if (r.bottom > bottom) bottom = r.bottom;
}

// Puts the edges in order: swaps top and bottom, left and right, where they are reversed.
void URect::Normalize() {
    if (bottom < top) {
        int t = top;
        top = bottom;
        bottom = t;
    }
    if (right < left) {
        int t = left;
        left = right;
        right = t;
    }
}

// Moves all four edges by p.
void URect::Offset(const UPoint& p) {
    left += p.x;
    right += p.x;
    top += p.y;
    bottom += p.y;
}

// Moves the rectangle so that its top-left corner is p, keeping its width and height.
void URect::moveTo(const UPoint& p) {
    int width = Width();
    int height = Height();
    left = p.x;
    top = p.y;
    right = p.x + width;
    bottom = p.y + height;
}

// Moves every edge outwards by n (inwards for a negative n); a shrink that turns the rectangle
// inside out leaves all edges 0.
void URect::Grow(int n) {
    left -= n;
    top -= n;
    right += n;
    bottom += n;
    if (n < 0 && (right < left || bottom < top)) Empty();
}

bool URect::operator==(const URect& r) const {
    if (IsEmpty() && r.IsEmpty()) return true;
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
}
