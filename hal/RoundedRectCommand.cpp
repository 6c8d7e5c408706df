#include "hal/RoundedRectCommand.h"

#include <new>

namespace hal {

bool RoundedRectCommand::drawRoundedRect(AnySurface& surface, const Pen& pen, const URect& rect, int radius) {
    return addCommandToSurface(surface, new (std::nothrow) RoundedRectCommand(pen, rect, radius));
}

bool RoundedRectCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    URect rect = absolute(parent);
    if (pen().getWidth() != 0 && pen().lineColour() != pen().fillColour())
        executeBorderedRoundedRect(context, pen(), m_radius, rect, clip, false, false);
    else
        executePlainRoundedRect(context, pen().fillColour(), m_radius, rect, clip, false);
    return true;
}

}  // namespace hal
