// SVGSurface: the drawing facade over one UI surface (not owned): layout colours (red, green,
// blue, alpha) become the surface's direct colours and layout shapes its shapes; it also draws
// and measures text. Without a UI surface nothing is drawn. A polygon is filled whenever its fill
// colour is not fully transparent; a fill of "none" (or no fill) draws the outline only.
#ifndef SVG_WIDGETS_SRC_SVGSURFACE_H
#define SVG_WIDGETS_SRC_SVGSURFACE_H

#include "ui_framework_src/IVRAColour.h"
#include "svg_widgets_src/DrawingFacade.h"

class PaletteModel;
class UISurface;
class UString;

class SVGSurface : public DrawingFacade {
public:
    // 1 top-left ... 9 bottom-right, row by row; 0 and any other value act as 4 (middle-left).
    enum TEXT_ALIGN { ALIGN_DEFAULT = 0, TOP_LEFT = 1, TOP_CENTRE = 2, TOP_RIGHT = 3, MIDDLE_LEFT = 4, MIDDLE_CENTRE = 5, MIDDLE_RIGHT = 6, BOTTOM_LEFT = 7, BOTTOM_CENTRE = 8, BOTTOM_RIGHT = 9 };

    explicit SVGSurface(PaletteModel* palette) : m_surface(nullptr), m_palette(palette) {}
    void setPaletteModel(PaletteModel* palette) { m_palette = palette; }

    void drawLine(int strokeWidth, const rgba_drawing_colour& stroke, int x1, int y1, int x2, int y2) override;
    // The stroke is centred on the layout's edge: the rectangle grows by the stroke width.
    void drawRectangle(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int x, int y, int width, int height) override;
    void drawEllipse(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int rx, int ry) override;
    void drawCircle(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int diameter) override;
    void drawPolygon(int strokeWidth, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, ArrayOfUIPointPtr& points) override;
    void drawPolyline(int strokeWidth, const rgba_drawing_colour& stroke, ArrayOfUIPointPtr& points) override;
    // Encoded PNG data of width bytes drawn at (x, y); the last argument is not used.
    void drawImage(const char* data, int x, int y, int width, int height) override;
    void drawImageResource(const UIImageResource& image, int x, int y, bool scale, TilingType tiling) override;
    void drawImageResource(const UIImageResource& image, int x, int y, bool scale, CountedPointerOfUIMessageTargetPtr target, TilingType tiling) override;
    virtual void drawImageResourceScaled(const UIImageResource& image, int x, int y, CountedPointerOfUIMessageTargetPtr target);

    // Takes the surface only when none is set; returns the one set before.
    UISurface* setUISurface(UISurface* surface);
    void setCleanUISurface() { m_surface = nullptr; }
    UISurface* uiSurface() const { return m_surface; }
    bool clearUISurface();
    bool resizeUISurface(const IVRARect& rect);
    int width() const;
    int height() const;
    IVRARect getSurfaceSize() const { return IVRARect(0, 0, width(), height()); }
    IVRAPoint topLeft() const;

    // Draws text in the box of width x height; returns the lines drawn (lines when nothing was).
    unsigned drawText(const UString& text, int fontId, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap, TEXT_ALIGN alignment, unsigned lines, unsigned width, unsigned height, int cursorPosition);
    // The text's width in pixels (measured by drawing it on the surface).
    int getTextLength(const UString& text, int fontId, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap);
    int getTextLength(const UString& text, int fontId, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap, unsigned, unsigned, unsigned) {
        return getTextLength(text, fontId, ellipsis, lineSpacing, textColour, backgroundColour, wrap);
    }
    void scrollText(int dy);

    // Alpha first, as the UI surface takes it.
    static IVRAColour toIVRAColour(const rgba_drawing_colour& c) { return IVRAColour(c.alpha, c.red, c.green, c.blue); }
    // Whether a polygon with this fill is filled: any fill that is not fully transparent.
    static bool fillsPolygon(const rgba_drawing_colour& fill) { return fill.alpha != 0; }

private:
    UISurface* m_surface;
    PaletteModel* m_palette;
};

#endif
