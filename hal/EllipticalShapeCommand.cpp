/*
 * Works out a clipped bounding box first, because the base class takes it as its constructor
 * argument, and then stores the shape's own values unclipped.
 */
#include "hal/EllipticalShapeCommand.h"

#include <algorithm>

namespace hal {

namespace {

URect shapeBounds(int x, int y, int rx, int ry, int width, int rightLimit, int bottomLimit) {
    // The sums are made in long long so that large int arguments cannot overflow; x 10, rx 20 and
    // width 3 give -13, raised to 0.
    long long left = std::max<long long>(0, static_cast<long long>(x) - rx - width);
    long long top = std::max<long long>(0, static_cast<long long>(y) - ry - width);
    long long right = std::min<long long>(rightLimit, static_cast<long long>(x) + rx + width);
    long long bottom = std::min<long long>(bottomLimit, static_cast<long long>(y) + ry + width);
    return URect(UPoint(int(left), int(top)), UPoint(int(right), int(bottom)));
}

}  // namespace

EllipticalShapeCommand::EllipticalShapeCommand(const Pen& pen, int x, int y, int rx, int ry, int rightLimit,
                                               int bottomLimit)
    : DrawCommand(shapeBounds(x, y, rx, ry, pen.getWidth(), rightLimit, bottomLimit)), m_pen(pen), m_x(x), m_y(y),
      m_rx(rx), m_ry(ry) {}

}  // namespace hal
