// CircleHandler: a circle at its transformed centre; its diameter scales with the transform's
// width only.
#ifndef SVG_WIDGETS_SRC_CIRCLEHANDLER_H
#define SVG_WIDGETS_SRC_CIRCLEHANDLER_H

#include "svg_widgets_src/ShapeHandler.h"

class CircleHandler : public ShapeHandler {
public:
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;
};

#endif
