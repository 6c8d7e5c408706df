// UPoint: a point of screen geometry in integer coordinates.
#ifndef UTILITIES_UPOINT_H
#define UTILITIES_UPOINT_H

class USize;

class UPoint {
public:
    UPoint() : x(0), y(0) {}
    UPoint(int x_, int y_) : x(x_), y(y_) {}

    // Scales x by the width and y by the height.
    UPoint& operator*=(const USize& size);
    UPoint& operator*=(int factor) {
        x *= factor;
        y *= factor;
        return *this;
    }
    // Divides both coordinates, truncating towards zero; a divisor of 0 leaves the point as it is.
    UPoint& operator/=(int divisor) {
        if (divisor != 0) {
            x /= divisor;
            y /= divisor;
        }
        return *this;
    }
    UPoint& operator+=(const UPoint& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    UPoint& operator-=(const UPoint& p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    UPoint operator+(const UPoint& p) const { return UPoint(x + p.x, y + p.y); }
    UPoint operator-(const UPoint& p) const { return UPoint(x - p.x, y - p.y); }

    bool operator==(const UPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const UPoint& p) const { return x != p.x || y != p.y; }

    int x;
    int y;
};

#endif
