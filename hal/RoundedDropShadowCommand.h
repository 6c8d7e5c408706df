// hal::RoundedDropShadowCommand: the shadow of a rounded rectangle: the rectangle itself with
// corners of the radius, filled in the shadow colour, blended. The second integer and the flag are
// kept but do not change the drawing (the caller moves the rectangle by the offset itself).
#ifndef HAL_ROUNDEDDROPSHADOWCOMMAND_H
#define HAL_ROUNDEDDROPSHADOWCOMMAND_H

#include "hal/RectCommand.h"

namespace hal {

class RoundedDropShadowCommand : public RectCommand {
public:
    RoundedDropShadowCommand(const URect& rect, int radius, int offset, bool outside, const zaze::ColourData& colour);

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawRoundedDropShadow(AnySurface& surface, const URect& rect, int radius, int offset, bool outside,
                                      const zaze::ColourData& colour);

    int radius() const { return m_radius; }
    int offset() const { return m_offset; }
    bool outside() const { return m_outside; }

private:
    int m_radius;
    int m_offset;
    bool m_outside;
};

}  // namespace hal

#endif
