// RectHandler: a rect without an id is drawn; a rect with an id is not drawn but recorded, after
// the transform, in the rectangle container attached for the walk (when one is).
#ifndef SVG_WIDGETS_SRC_RECTHANDLER_H
#define SVG_WIDGETS_SRC_RECTHANDLER_H

#include "svg_widgets_src/ShapeHandler.h"

class RectangleContainer;

class RectHandler : public ShapeHandler {
public:
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;
    void setContainer(RectangleContainer* container) { m_container = container; }

private:
    RectangleContainer* m_container = nullptr;
};

#endif
