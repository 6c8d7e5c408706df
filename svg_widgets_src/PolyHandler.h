// PolyHandler: the points text of a polyline (kind 5) or a polygon (kind 6): pairs of numbers
// separated by commas and spaces, ending at the first character that starts no number; each point
// is rounded from tenths and transformed.
#ifndef SVG_WIDGETS_SRC_POLYHANDLER_H
#define SVG_WIDGETS_SRC_POLYHANDLER_H

#include "svg_widgets_src/SVGAttributeReader.h"
#include "svg_widgets_src/ShapeHandler.h"

class PolyHandler : public ShapeHandler {
public:
    explicit PolyHandler(int kind) : m_kind(kind) {}
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;

private:
    int m_kind;
    SVGAttributeReader m_reader;
};

#endif
