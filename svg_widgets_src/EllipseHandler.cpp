#include "svg_widgets_src/EllipseHandler.h"

#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/Transform.h"

bool EllipseHandler::handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    rgba_drawing_colour stroke, fill;
    int width = 0;
    extractPaint(element, stroke, fill, width);
    IVRAPoint centre(element->getCx(), element->getCy());
    transform.transformPoint(centre);
    facade->drawEllipse(width, stroke, fill, centre.x, centre.y, transform.transformWidth(element->getRx()), transform.transformHeight(element->getRy()));
    return true;
}
