// The geometry helpers of the elliptical shapes: the stored quarter of an ellipse walk, angles in
// 64ths of a degree counted counter-clockwise from the positive x axis (5760 a quarter turn,
// 23040 a full turn) with their tangents and quadrant crossings, points at polar coordinates,
// inside-the-ellipse tests, the box of a point list, and the thick point of the sector outline.
#ifndef HAL_RASTERGEOMETRY_H
#define HAL_RASTERGEOMETRY_H

#include "hal/AnyDrawContext.h"
#include "hal/StepPoint.h"
#include "utilities/URect.h"

namespace hal {

enum { QUARTER_TURN = 5760, FULL_TURN = 23040 };

// Walks hal::EllipsePoint(rx, ry) and stores every point reached, the start included, in a new
// zeroed array of rx + ry + 2 points (the caller frees it with delete[]); returns the count. A
// failed allocation gives a null array and 0.
int StoreEllipsePoints(StepPoint*& out, int rx, int ry);
// -1 for the vertical angles 5760, 17280, 28800 and 34560; otherwise |tan| of the angle.
double AbsTangent(int angle);
// Whether a point of quadrant has crossed the angle of the target quadrant with that tangent
// (false for another quadrant).
bool Crossed(int x, int y, int quadrant, int targetQuadrant, double tangent);
// The point at radius and angle in screen offsets (y down), truncated toward zero.
UPoint PointAtPolarCoordinates(int radius, int angle);
// Strictly inside the ellipse with radii rx and ry about the origin; false for a zero radius.
bool PointInEllipse(int x, int y, int rx, int ry);
// The box of the points: left and top the smallest, right and bottom the largest x and y; empty
// for no points.
void Range(URect& rect, const UPoint* points, int count);
// a - b: the ascending order of the crossing lists.
int CompareCoords(int a, int b);
// t rows of t pixels centred on (x, y), from (x - t / 2, y - t / 2).
void drawThickPoint(AnyDrawContext& context, int x, int y, int thickness, const zaze::ColourData& colour,
                    const URect& clip);

}  // namespace hal

#endif
