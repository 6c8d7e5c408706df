// DrawingFacade: what a layout is drawn on. Coordinates are the surface's after the transform;
// colours are red, green, blue, alpha. The point lists of drawPolygon and drawPolyline are
// consumed (released and left empty) whatever is drawn.
#ifndef SVG_WIDGETS_SRC_DRAWINGFACADE_H
#define SVG_WIDGETS_SRC_DRAWINGFACADE_H

#include "svg_widgets_src/ArrayOfUIPointPtr.h"
#include "svg_widgets_src/rgba_drawing_colour.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"
#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UISurfaceImpl.h"

class DrawingFacade {
public:
    virtual ~DrawingFacade() {}
    virtual void drawLine(int strokeWidth, const rgba_drawing_colour& stroke, int x1, int y1, int x2, int y2) = 0;
    virtual void drawRectangle(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int x, int y, int width, int height) = 0;
    // rx and ry are radii.
    virtual void drawEllipse(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int rx, int ry) = 0;
    // The last argument is the full diameter.
    virtual void drawCircle(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int diameter) = 0;
    virtual void drawPolygon(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, ArrayOfUIPointPtr& points) = 0;
    virtual void drawPolyline(int strokeWidth, const rgba_drawing_colour& stroke, ArrayOfUIPointPtr& points) = 0;
    virtual void drawImage(const char* data, int x, int y, int width, int height) = 0;
    virtual void drawImageResource(const UIImageResource& image, int x, int y, bool scale, TilingType tiling) = 0;
    virtual void drawImageResource(const UIImageResource& image, int x, int y, bool scale, CountedPointerOfUIMessageTargetPtr target, TilingType tiling) = 0;
};

#endif
