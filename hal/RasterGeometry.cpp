/*
 * Integer and floating-point helpers that hold no state. Angles go through radians() before any
 * trigonometry, and AbsTangent() supplies the tangent that Crossed() compares with a walked point.
 */
#include "hal/RasterGeometry.h"

#include "hal/EllipsePoint.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace hal {

namespace {

// The single-precision value of pi, as the angle conversions have always used it.
const double kPi = 3.1415927410125732;

double radians(int angle) { return angle * 2.0 * kPi / FULL_TURN; }

}  // namespace

int StoreEllipsePoints(StepPoint*& out, int rx, int ry) {
    out = nullptr;
    // Summed in 64 bits so that large radii cannot overflow before the limit is tested.
    long long capacity = static_cast<long long>(rx) + ry + 2;
    if (rx < 0 || ry < 0 || capacity > 1 << 24) return 0;
    out = new (std::nothrow) StepPoint[capacity]();
    if (out == nullptr) return 0;
    EllipsePoint walk(rx, ry);
    int count = 0;
    for (Direction d = walk.Step(); d != DIRECTION_FINISHED && count < capacity; d = walk.Step())
        out[count++] = StepPoint(walk.x(), walk.y(), d);
    return count;
}

double AbsTangent(int angle) {
    // No absolute value can be -1, so Crossed() can use it as a marker.
    if (angle == 5760 || angle == 17280 || angle == 28800 || angle == 34560) return -1;
    return std::fabs(std::tan(radians(angle)));
}

bool Crossed(int x, int y, int quadrant, int targetQuadrant, double tangent) {
    if (quadrant != targetQuadrant) return false;
    // With the marker or a zero tangent, reaching the target quadrant is enough.
    if (tangent == -1 || tangent == 0) return true;
    double X = std::abs(x) * tangent;
    double Y = std::abs(y);
    // The comparison turns round with the quadrant's parity. For tangent 1 and the point (3, 4),
    // an even quadrant gives 3 <= 4, crossed; an odd one gives 3 >= 4, not crossed.
    return quadrant % 2 == 0 ? X <= Y : X >= Y;
}

UPoint PointAtPolarCoordinates(int radius, int angle) {
    while (angle < 0) angle += 2 * FULL_TURN;
    angle %= FULL_TURN;
    // Quarter turns are exact cases because truncation would lose a pixel: the rounded pi makes
    // the cosine at 11520 slightly smaller than 1 in size, so radius 100 would give -99.
    switch (angle) {
    case 0: return UPoint(radius, 0);
    case 5760: return UPoint(0, -radius);
    case 11520: return UPoint(-radius, 0);
    case 17280: return UPoint(0, radius);
    default: break;
    }
    double theta = radians(angle);
    return UPoint(static_cast<int>(radius * std::cos(theta)), static_cast<int>(-radius * std::sin(theta)));
}

bool PointInEllipse(int x, int y, int rx, int ry) {
    if (rx == 0 || ry == 0) return false;
    double a = double(rx) * rx, b = double(ry) * ry;
    // Multiplied out to avoid division. For radii 5 and 3 the limit is 225: (4, 1) gives 169 and
    // is inside, (5, 0) gives 225 and is not.
    return b * x * x + a * y * y < a * b;
}

void Range(URect& rect, const UPoint* points, int count) {
    rect.Empty();
    if (points == nullptr || count <= 0) return;
    // Starting from the first point keeps the origin out of the box. A single point gives equal
    // opposite edges.
    rect = URect(points[0], points[0]);
    for (int i = 1; i < count; ++i) {
        if (points[i].x < rect.left) rect.left = points[i].x;
        if (points[i].y < rect.top) rect.top = points[i].y;
        if (points[i].x > rect.right) rect.right = points[i].x;
        if (points[i].y > rect.bottom) rect.bottom = points[i].y;
    }
}

int CompareCoords(int a, int b) { return a - b; }

void drawThickPoint(AnyDrawContext& context, int x, int y, int thickness, const zaze::ColourData& colour,
                    const URect& clip) {
    // An even thickness reaches one pixel further left and up: 4 at x = 10 covers 8 to 11, while 3
    // covers 9 to 11.
    int half = thickness >> 1;
    for (int i = 0; i < thickness; ++i) context.plotAcross(x - half, y - half + i, thickness, colour, clip, false);
}

}  // namespace hal
