/*
 * Only the two end points pass through the transform; the stroke width reaches the facade as
 * extractStrokeProperties gives it, so a layout that is scaled up or down keeps its line
 * thickness.
 */
#include "svg_widgets_src/LineHandler.h"

#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/Transform.h"

bool LineHandler::handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    rgba_drawing_colour stroke;
    int width = 0;
    extractStrokeProperties(element, stroke, width);
    IVRAPoint a(element->getX1(), element->getY1()), b(element->getX2(), element->getY2());
    transform.transformPoint(a);
    transform.transformPoint(b);
    facade->drawLine(width, stroke, a.x, a.y, b.x, b.y);
    return true;
}
