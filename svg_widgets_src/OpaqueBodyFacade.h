// OpaqueBodyFacade: what a dialog's layout is drawn through when the dialog's body must hide what
// lies beneath it: a translucent filled rectangle (a body drawn at the layout's opacity) first
// gets an opaque fill of its own colour beneath it, so that the body keeps the layout's colour
// and nothing under the dialog shows through it (the menu's widgets and texts under a prompt, the
// subtitles under the channel banner); everything else passes as it is.
#ifndef SVG_WIDGETS_SRC_OPAQUEBODYFACADE_H
#define SVG_WIDGETS_SRC_OPAQUEBODYFACADE_H

#include "svg_widgets_src/DrawingFacade.h"

class OpaqueBodyFacade : public DrawingFacade {
public:
    explicit OpaqueBodyFacade(DrawingFacade& target) : m_target(target) {}
    void drawLine(int strokeWidth, const rgba_drawing_colour& stroke, int x1, int y1, int x2, int y2) override {
        m_target.drawLine(strokeWidth, stroke, x1, y1, x2, y2);
    }
    void drawRectangle(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int x, int y, int width, int height) override {
        if (fill.alpha != 0 && fill.alpha != 255) {
            rgba_drawing_colour opaque(fill.red, fill.green, fill.blue, 255);
            m_target.drawRectangle(0, rgba_drawing_colour(), opaque, x, y, width, height);
        }
        m_target.drawRectangle(strokeWidth, stroke, fill, x, y, width, height);
    }
    void drawEllipse(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int rx, int ry) override {
        m_target.drawEllipse(strokeWidth, stroke, fill, cx, cy, rx, ry);
    }
    void drawCircle(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int diameter) override {
        m_target.drawCircle(strokeWidth, stroke, fill, cx, cy, diameter);
    }
    void drawPolygon(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, ArrayOfUIPointPtr& points) override {
        m_target.drawPolygon(strokeWidth, stroke, fill, points);
    }
    void drawPolyline(int strokeWidth, const rgba_drawing_colour& stroke, ArrayOfUIPointPtr& points) override {
        m_target.drawPolyline(strokeWidth, stroke, points);
    }
    void drawImage(const char* data, int x, int y, int width, int height) override { m_target.drawImage(data, x, y, width, height); }
    void drawImageResource(const UIImageResource& image, int x, int y, bool scale, TilingType tiling) override {
        m_target.drawImageResource(image, x, y, scale, tiling);
    }
    void drawImageResource(const UIImageResource& image, int x, int y, bool scale, CountedPointerOfUIMessageTargetPtr target, TilingType tiling) override {
        m_target.drawImageResource(image, x, y, scale, target, tiling);
    }

private:
    DrawingFacade& m_target;
};

#endif
