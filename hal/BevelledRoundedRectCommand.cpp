/*
 * Chooses the drawing command for a rectangle that may be bevelled, rounded, both or neither, and
 * paints the case that is both. All four choices reach the surface through the same
 * addCommandToSurface call.
 */
#include "hal/BevelledRoundedRectCommand.h"

#include "hal/BevelledRectCommand.h"
#include "hal/RoundedRectCommand.h"

#include <new>

namespace hal {

bool BevelledRoundedRectCommand::drawBevelledRoundedRect(AnySurface& surface, const Pen& pen, const URect& rect,
                                                         int bevel, bool raised, int radius) {
    DrawCommand* command;
    // Both values are tested only against 0, so a negative bevel or radius counts as present.
    if (bevel != 0 && radius != 0)
        command = new (std::nothrow) BevelledRoundedRectCommand(pen, rect, bevel, raised, radius);
    else if (bevel != 0)
        command = new (std::nothrow) BevelledRectCommand(pen, rect, bevel, raised);
    else if (radius != 0)
        command = new (std::nothrow) RoundedRectCommand(pen, rect, radius);
    else
        command = new (std::nothrow) RectCommand(pen, rect);
    return addCommandToSurface(surface, command);
}

bool BevelledRoundedRectCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    // The painting is shared code: true asks for the bevelled ring and m_raised gives its
    // direction.
    executeBorderedRoundedRect(context, pen(), m_radius, absolute(parent), clip, true, m_raised);
    return true;
}

}  // namespace hal
