/*
 * Reads the points in pairs, brings each to surface coordinates at once and hands the whole array
 * to the facade in one call. Text that starts with no number still leads to that call, with an
 * empty array, while a null text draws nothing.
 */
#include "svg_widgets_src/PolyHandler.h"

#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/ScaledIntegerConverter.h"
#include "svg_widgets_src/Transform.h"

bool PolyHandler::handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    if (element->getPoints() == nullptr) return true;
    m_reader.setData(element->getPoints(), 0);
    m_reader.skipSpaces();
    ArrayOfUIPointPtr points;
    while (m_reader.atNumber()) {
        int x = 0, y = 0;
        m_reader.parseIntegerNumber(x);
        m_reader.skipCommaSpaces();
        m_reader.parseIntegerNumber(y);
        m_reader.skipCommaSpaces();
        // Rounding comes before the transform, so 104 tenths enters it as 10 and a scale then
        // multiplies the rounded value.
        IVRAPoint p(ScaledIntegerConverter::scaledIntegerToInt(x), ScaledIntegerConverter::scaledIntegerToInt(y));
        transform.transformPoint(p);
        points.add(p);
    }
    rgba_drawing_colour stroke, fill;
    int width = 0;
    extractPaint(element, stroke, fill, width);
    if (m_kind == 6)
        facade->drawPolygon(width, stroke, fill, points);
    else
        facade->drawPolyline(width, stroke, points);
    return true;
}
