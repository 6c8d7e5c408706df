#include "hal/RoundedDropShadowCommand.h"

#include "hal/RectDropShadowCommand.h"

#include <new>

namespace hal {

RoundedDropShadowCommand::RoundedDropShadowCommand(const URect& rect, int radius, int offset, bool outside,
                                                   const zaze::ColourData& colour)
    : RectCommand(RectDropShadowCommand::shadowPen(colour), rect), m_radius(radius), m_offset(offset),
      m_outside(outside) {}

bool RoundedDropShadowCommand::drawRoundedDropShadow(AnySurface& surface, const URect& rect, int radius, int offset,
                                                     bool outside, const zaze::ColourData& colour) {
    return addCommandToSurface(surface, new (std::nothrow) RoundedDropShadowCommand(rect, radius, offset, outside, colour));
}

bool RoundedDropShadowCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    executePlainRoundedRect(context, pen().lineColour(), m_radius, absolute(parent), clip, true);
    return true;
}

}  // namespace hal
