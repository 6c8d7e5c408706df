// hal::StepPoint: one point of a raster walk (offsets from a centre or origin) with the direction
// of the step that reached it.
#ifndef HAL_STEPPOINT_H
#define HAL_STEPPOINT_H

#include "hal/Direction.h"

namespace hal {

class StepPoint {
public:
    StepPoint() : x(0), y(0), direction(DIRECTION_NONE) {}
    StepPoint(int x_, int y_) : x(x_), y(y_), direction(DIRECTION_NONE) {}
    StepPoint(int x_, int y_, Direction direction_) : x(x_), y(y_), direction(direction_) {}

    // Turns a point of a quarter walked in the quadrant frame (y up) into the screen offsets of
    // quadrant q, counted counter-clockwise from the upper right: 0 (x, -y), 1 (-x, -y),
    // 2 (-x, y), 3 (x, y), with the direction mapped to match. Other values of q copy the point.
    void rotateToQuadrant(const StepPoint& source, int q);

    int x;
    int y;
    Direction direction;
};

}  // namespace hal

#endif
