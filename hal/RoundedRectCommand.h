// hal::RoundedRectCommand: a rectangle with rounded corners: a ring of the pen width in the line
// colour around the fill colour when the pen has a width and a line colour of its own, otherwise
// one filled shape in the fill colour. The pen's filled flag is not consulted.
#ifndef HAL_ROUNDEDRECTCOMMAND_H
#define HAL_ROUNDEDRECTCOMMAND_H

#include "hal/RectCommand.h"

namespace hal {

class RoundedRectCommand : public RectCommand {
public:
    RoundedRectCommand(const Pen& pen, const URect& rect, int radius) : RectCommand(pen, rect), m_radius(radius) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawRoundedRect(AnySurface& surface, const Pen& pen, const URect& rect, int radius);

private:
    int m_radius;
};

}  // namespace hal

#endif
