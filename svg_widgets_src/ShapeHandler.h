// ShapeHandler: turns one layout element into calls on a drawing facade. The base holds the
// colour rules: an element's opacity (tenths) gives the transparency of both its colours; a
// colour text is "none", #RRGGBB, or anything else (black).
#ifndef SVG_WIDGETS_SRC_SHAPEHANDLER_H
#define SVG_WIDGETS_SRC_SHAPEHANDLER_H

#include "svg_widgets_src/rgba_drawing_colour.h"

class DrawingFacade;
class SVGElementAccessor;
class Transform;

class ShapeHandler {
public:
    virtual ~ShapeHandler() {}
    // True whatever was drawn.
    virtual bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) = 0;

    // "none" (0, 0, 0, 0); "#RRGGBB" with alpha 255 - transparency; "#" of another length
    // (0, 0, 0, 0); any other text black with alpha 255 - transparency.
    static rgba_drawing_colour rgbColourParser(const char* text, int transparency);
    // The transparency of an element's opacity: 0 for 10, 255 for 0.
    static int transparencyOf(const SVGElementAccessor* element);
    // The colour of the stroke text when there is one (else unchanged); the width always.
    static void extractStrokeProperties(const SVGElementAccessor* element, rgba_drawing_colour& colour, int& strokeWidth);
    // The colour of the fill text when there is one (else unchanged).
    static void extractFillProperties(const SVGElementAccessor* element, rgba_drawing_colour& colour);
    // Both, from colours of (0, 0, 0, 0) and a width of 0: an absent text is fully transparent.
    static void extractPaint(const SVGElementAccessor* element, rgba_drawing_colour& stroke, rgba_drawing_colour& fill, int& strokeWidth);
};

#endif
