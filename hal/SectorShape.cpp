#include "hal/SectorShape.h"

#include "hal/ArcCommand.h"
#include "hal/BorderedCircleCommand.h"
#include "hal/EllipseCommand.h"
#include "hal/PlainCircleCommand.h"
#include "hal/RasterGeometry.h"
#include "hal/SectorCommand.h"

#include <new>

namespace hal {

bool drawSectorShape(AnySurface& surface, const Pen& pen, int x, int y, int width, int height,
                     unsigned short startAngle, unsigned short extent, bool sector) {
    URect bounds = surface.getBounds();
    int right = bounds.Width(), bottom = bounds.Height();
    DrawCommand* command;
    if ((width + 1) / 2 == (height + 1) / 2 && extent == FULL_TURN) {
        if (pen.getWidth() != 0 && pen.lineColour() != pen.fillColour())
            command = new (std::nothrow) BorderedCircleCommand(pen, x, y, width, right, bottom);
        else
            command = new (std::nothrow) PlainCircleCommand(pen, x, y, width, right, bottom);
    } else if (extent == FULL_TURN) {
        command = new (std::nothrow) EllipseCommand(pen, x, y, width, height, right, bottom);
    } else if (sector) {
        command = new (std::nothrow) SectorCommand(pen, x, y, width, height, right, bottom, startAngle, extent);
    } else {
        command = new (std::nothrow) ArcCommand(pen, x, y, width, height, right, bottom, startAngle, extent);
    }
    return DrawCommand::addCommandToSurface(surface, command);
}

}  // namespace hal
