// hal::drawSectorShape: the one creator of every elliptical shape. Centre (x, y) relative to the
// surface, width and height, start and extent in 64ths of a degree: equal radii over a full turn
// make a circle (bordered when the pen has a width and a line colour of its own, else plain),
// other full turns an ellipse, anything else a sector or, without the sector flag, an arc. The
// surface's width and height limit the command's bounds.
#ifndef HAL_SECTORSHAPE_H
#define HAL_SECTORSHAPE_H

#include "hal/AnySurface.h"
#include "hal/Pen.h"

namespace hal {

bool drawSectorShape(AnySurface& surface, const Pen& pen, int x, int y, int width, int height,
                     unsigned short startAngle, unsigned short extent, bool sector);

}  // namespace hal

#endif
