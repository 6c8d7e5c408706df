// SVGArrowRow: the frame of the one-line widgets with arrows (the selection box and the text
// entry box): the three-slice row of the widget state's layout over the whole window, the left
// and right arrows created at "iconL" and "iconR" (none without them), the text place taken from
// "textPos" (kept as it was without it) and, unless the owner fixed the alignment, the first
// "alignment" marker met: in the left cap middle-left, in the right cap middle-right, in the body
// middle-centre. Both arrows are left hidden; the owner shows them when they apply.
#ifndef SVG_WIDGETS_SRC_SVGARROWROW_H
#define SVG_WIDGETS_SRC_SVGARROWROW_H

#include "ivra/IVRARect.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/RectangleDescription.h"
#include "svg_widgets_src/SVGSurface.h"

class SVGContainer;
class SVGContext;
class SVGImage;
class UIWindow;

struct SVGArrowRow {
    SVGImage& leftArrow;
    int leftArrowImage;
    SVGImage& rightArrow;
    int rightArrowImage;

    // Draws the frame on the background surface, resized to the window; without a layout the
    // surface is only cleared. The arrows become children of owner.
    void draw(SVGContext& context, SVGSurface& background, SVGContainer* layout, const IVRARect& window, RectangleContainer& rects, UIWindow* owner,
              RectangleDescription& textPosition, SVGSurface::TEXT_ALIGN& alignment, bool alignmentFixed) const;
    // Shows or hides an arrow, touching it only when that changes.
    static void show(SVGImage& arrow, bool visible);
};

#endif
