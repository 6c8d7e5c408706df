// hal::BevelledRectCommand: a rectangle with a bevel of the given width, raised (light top and
// left, dark bottom and right) or sunken (the other way round), mitred at the top-right and
// bottom-left corners, around an interior in the fill colour; nothing outside the clip.
#ifndef HAL_BEVELLEDRECTCOMMAND_H
#define HAL_BEVELLEDRECTCOMMAND_H

#include "hal/RectCommand.h"

namespace hal {

class BevelledRectCommand : public RectCommand {
public:
    BevelledRectCommand(const Pen& pen, const URect& rect, int bevel, bool raised)
        : RectCommand(pen, rect), m_bevel(bevel), m_raised(raised) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawBevelledRect(AnySurface& surface, const Pen& pen, const URect& rect, int bevel, bool raised);

private:
    int m_bevel;
    bool m_raised;
};

}  // namespace hal

#endif
