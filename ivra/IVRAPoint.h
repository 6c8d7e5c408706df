// IVRAPoint: a point of the control API, in pixels.
#ifndef IVRA_IVRAPOINT_H
#define IVRA_IVRAPOINT_H

struct IVRAPoint {
    IVRAPoint() : x(0), y(0) {}
    IVRAPoint(int px, int py) : x(px), y(py) {}
    bool operator==(const IVRAPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const IVRAPoint& other) const { return !(*this == other); }

    int x;
    int y;
};

#endif
