// hal::BevelledRoundedRectCommand: a rounded rectangle whose ring, the pen width thick, is
// bevelled (raised or sunken) around the fill colour. Its creator picks the plainest command that
// draws what was asked: bevel and radius this one, a bevel alone a bevelled rectangle, a radius
// alone a rounded rectangle, neither a plain rectangle.
#ifndef HAL_BEVELLEDROUNDEDRECTCOMMAND_H
#define HAL_BEVELLEDROUNDEDRECTCOMMAND_H

#include "hal/RectCommand.h"

namespace hal {

class BevelledRoundedRectCommand : public RectCommand {
public:
    BevelledRoundedRectCommand(const Pen& pen, const URect& rect, int bevel, bool raised, int radius)
        : RectCommand(pen, rect), m_bevel(bevel), m_raised(raised), m_radius(radius) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawBevelledRoundedRect(AnySurface& surface, const Pen& pen, const URect& rect, int bevel, bool raised,
                                        int radius);

private:
    int m_bevel;
    bool m_raised;
    int m_radius;
};

}  // namespace hal

#endif
