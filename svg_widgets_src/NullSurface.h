// NullSurface: a drawing facade that draws nothing; its polygon and polyline only release the
// points. The renderer draws through it when it only collects named rectangles.
#ifndef SVG_WIDGETS_SRC_NULLSURFACE_H
#define SVG_WIDGETS_SRC_NULLSURFACE_H

#include "svg_widgets_src/DrawingFacade.h"

class UString;

class NullSurface : public DrawingFacade {
public:
    void drawLine(int, const rgba_drawing_colour&, int, int, int, int) override {}
    void drawRectangle(int, const rgba_drawing_colour&, const rgba_drawing_colour&, int, int, int, int) override {}
    void drawEllipse(int, const rgba_drawing_colour&, const rgba_drawing_colour&, int, int, int, int) override {}
    void drawCircle(int, const rgba_drawing_colour&, const rgba_drawing_colour&, int, int, int) override {}
    void drawPolygon(int, const rgba_drawing_colour&, const rgba_drawing_colour&, ArrayOfUIPointPtr& points) override { points.clear(); }
    void drawPolyline(int, const rgba_drawing_colour&, ArrayOfUIPointPtr& points) override { points.clear(); }
    void drawImage(const char*, int, int, int, int) override {}
    void drawImageResource(const UIImageResource&, int, int, bool, TilingType) override {}
    void drawImageResource(const UIImageResource&, int, int, bool, CountedPointerOfUIMessageTargetPtr, TilingType) override {}
    // Draws no text and returns its first unsigned argument (the line count).
    unsigned drawText(const UString&, int, bool, int, rgba_drawing_colour, rgba_drawing_colour, bool, int, unsigned lines, unsigned, unsigned, int) { return lines; }
    void scrollText(int) {}
};

#endif
