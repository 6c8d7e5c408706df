// EllipseHandler: an ellipse at its transformed centre, rx scaled by the transform's width and ry
// by its height.
#ifndef SVG_WIDGETS_SRC_ELLIPSEHANDLER_H
#define SVG_WIDGETS_SRC_ELLIPSEHANDLER_H

#include "svg_widgets_src/ShapeHandler.h"

class EllipseHandler : public ShapeHandler {
public:
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;
};

#endif
