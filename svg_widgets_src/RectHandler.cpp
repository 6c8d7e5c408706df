/*
 * Both outcomes share the transform and the paint, so a recorded rectangle holds surface
 * coordinates and the colours it would have been drawn with. With an id but no container the
 * element has no effect.
 */
#include "svg_widgets_src/RectHandler.h"

#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/Transform.h"

bool RectHandler::handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    int x = element->getX(), y = element->getY();
    // The rectangle is built from two corners: x 10 and width 100 give a right edge of 110.
    IVRARect rect(x, y, x + element->getWidth(), y + element->getHeight());
    transform.transformRect(rect);
    rgba_drawing_colour stroke, fill;
    int strokeWidth = 0;
    extractPaint(element, stroke, fill, strokeWidth);
    if (element->getId() == nullptr) {
        facade->drawRectangle(strokeWidth, stroke, fill, rect.topLeft().x, rect.topLeft().y, rect.width(), rect.height());
    } else if (m_container != nullptr) {
        RectangleDescription d;
        d.name = element->getId();
        d.rect = rect;
        d.strokeColour = stroke;
        d.strokeWidth = strokeWidth;
        d.fillColour = fill;
        m_container->addRectangle(d);
    }
    return true;
}
