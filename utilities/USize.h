// USize: a width and a height of screen geometry in integer units.
#ifndef UTILITIES_USIZE_H
#define UTILITIES_USIZE_H

#include "utilities/UPoint.h"

class USize {
public:
    USize() : width(0), height(0) {}
    USize(int width_, int height_) : width(width_), height(height_) {}

    // Takes the width from x and the height from y.
    USize& operator=(const UPoint& p) {
        width = p.x;
        height = p.y;
        return *this;
    }
    // Adds the amount to both the width and the height.
    USize& operator+=(int amount) {
        width += amount;
        height += amount;
        return *this;
    }
    USize& operator+=(const USize& s) {
        width += s.width;
        height += s.height;
        return *this;
    }
    USize& operator-=(const USize& s) {
        width -= s.width;
        height -= s.height;
        return *this;
    }
    USize& operator*=(int factor) {
        width *= factor;
        height *= factor;
        return *this;
    }
    // Divides both, truncating towards zero; a divisor of 0 leaves the size as it is.
    USize& operator/=(int divisor) {
        if (divisor != 0) {
            width /= divisor;
            height /= divisor;
        }
        return *this;
    }

    bool operator==(const USize& s) const { return width == s.width && height == s.height; }
    bool operator!=(const USize& s) const { return width != s.width || height != s.height; }

    int width;
    int height;
};

#endif
