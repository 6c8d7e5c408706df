// LineHandler: a line between its two transformed end points, in its stroke colour and width.
#ifndef SVG_WIDGETS_SRC_LINEHANDLER_H
#define SVG_WIDGETS_SRC_LINEHANDLER_H

#include "svg_widgets_src/ShapeHandler.h"

class LineHandler : public ShapeHandler {
public:
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;
};

#endif
