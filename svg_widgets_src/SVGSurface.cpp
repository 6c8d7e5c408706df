#include "svg_widgets_src/SVGSurface.h"

#include "svg_widgets_src/PaletteModel.h"
#include "ui_framework_src/UICursorStyle.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UITextRenderInfo.h"
#include "ui_framework_src/UITextStyle.h"

#include <cstring>

namespace {
unsigned char svgLineWidth(int w) { return (unsigned char)(w < 0 ? 0 : (w > 255 ? 255 : w)); }
}  // namespace

void SVGSurface::drawLine(int strokeWidth, const rgba_drawing_colour& stroke, int x1, int y1, int x2, int y2) {
    if (m_surface == nullptr) return;
    m_surface->drawLine(IVRAPoint(x1, y1), IVRAPoint(x2, y2), svgLineWidth(strokeWidth), toIVRAColour(stroke));
}

void SVGSurface::drawRectangle(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int x, int y, int width, int height) {
    if (m_surface == nullptr) return;
    IVRARect rect(IVRAPoint(x - w / 2, y - w / 2), width + w, height + w);
    m_surface->drawRectangle(w, toIVRAColour(fill), toIVRAColour(stroke), rect, nullptr);
}

void SVGSurface::drawEllipse(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int rx, int ry) {
    if (m_surface == nullptr) return;
    m_surface->drawEllipse(IVRAPoint(cx, cy), unsigned(2 * rx), unsigned(2 * ry), svgLineWidth(w), toIVRAColour(fill), toIVRAColour(stroke));
}

void SVGSurface::drawCircle(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, int cx, int cy, int diameter) {
    if (m_surface == nullptr) return;
    m_surface->drawEllipse(IVRAPoint(cx, cy), unsigned(diameter), unsigned(diameter), svgLineWidth(w), toIVRAColour(fill), toIVRAColour(stroke));
}

void SVGSurface::drawPolyline(int w, const rgba_drawing_colour& stroke, ArrayOfUIPointPtr& points) {
    if (m_surface != nullptr)
        for (unsigned i = 1; i < points.size(); ++i) m_surface->drawLine(points.at(i - 1), points.at(i), svgLineWidth(w), toIVRAColour(stroke));
    points.clear();
}

void SVGSurface::drawPolygon(int w, const rgba_drawing_colour& stroke, const rgba_drawing_colour& fill, ArrayOfUIPointPtr& points) {
    if (m_surface != nullptr && !points.empty()) {
        if (points.back() != points.front()) points.add(points.front());
        m_surface->drawPolygon(points.data(), int(points.size()), fillsPolygon(fill), svgLineWidth(w), toIVRAColour(fill), toIVRAColour(stroke));
    }
    points.clear();
}

void SVGSurface::drawImage(const char* data, int x, int y, int width, int) {
    if (m_surface == nullptr || data == nullptr || width <= 0) return;
    UIImageResource image;
    image.id = 0;
    image.type = 1;
    image.data = reinterpret_cast<const unsigned char*>(data);
    image.length = unsigned(width);
    m_surface->drawImage(image, IVRAPoint(x, y), false, TILING_BOTH);
}

void SVGSurface::drawImageResource(const UIImageResource& image, int x, int y, bool scale, TilingType tiling) {
    if (m_surface != nullptr) m_surface->drawImage(image, IVRAPoint(x, y), scale, tiling);
}

void SVGSurface::drawImageResource(const UIImageResource& image, int x, int y, bool scale, CountedPointerOfUIMessageTargetPtr target, TilingType tiling) {
    if (m_surface != nullptr) m_surface->drawImage(image, IVRAPoint(x, y), scale, target, tiling);
}

void SVGSurface::drawImageResourceScaled(const UIImageResource& image, int x, int y, CountedPointerOfUIMessageTargetPtr) {
    if (m_surface != nullptr) m_surface->drawImageApplyScaling(image, IVRAPoint(x, y));
}

UISurface* SVGSurface::setUISurface(UISurface* surface) {
    UISurface* before = m_surface;
    if (m_surface == nullptr) m_surface = surface;
    return before;
}

bool SVGSurface::clearUISurface() { return m_surface != nullptr && m_surface->clear(); }

bool SVGSurface::resizeUISurface(const IVRARect& rect) { return m_surface != nullptr && m_surface->resize(rect); }

int SVGSurface::width() const { return m_surface == nullptr ? 0 : m_surface->getRect().width(); }

int SVGSurface::height() const { return m_surface == nullptr ? 0 : m_surface->getRect().height(); }

IVRAPoint SVGSurface::topLeft() const { return m_surface == nullptr ? IVRAPoint() : m_surface->getRect().topLeft(); }

unsigned SVGSurface::drawText(const UString& text, int fontId, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap, TEXT_ALIGN alignment, unsigned lines, unsigned width, unsigned height, int cursorPosition) {
    int a = int(alignment) >= 1 && int(alignment) <= 9 ? int(alignment) : 4;
    UITextStyle style;
    style.fontId = fontId;
    style.lineSpacing = lineSpacing;
    // Justification indexes: 0 centre, 1 start, 2 end.
    int column = (a - 1) % 3, row = (a - 1) / 3;
    const int justify[3] = {1, 0, 2};
    style.horizontalJustification = justify[column];
    style.verticalJustification = justify[row];
    style.clipping = ellipsis ? 1 : 0;
    if (m_palette != nullptr && m_palette->isExtraTextTransparencyEnabled() && textColour.alpha == 255 && backgroundColour.alpha != 255) textColour.alpha = 165;
    UICursorStyle cursor;
    cursor.type = 1;
    if (cursorPosition != -1) {
        cursor.height = 3;
        cursor.corner = 2;
        cursor.offsetY = -7;
    }
    UITextRenderInfo info;
    info.numberOfLines = int(lines);
    info.width = int(width);
    info.height = int(height);
    if (m_surface == nullptr) return lines;
    IVRAColour fore = toIVRAColour(textColour), back = toIVRAColour(backgroundColour);
    m_surface->drawText(text, style, wrap, &info, &cursor, cursorPosition, &fore, &back, 3, true);
    return unsigned(info.numberOfLines);
}

int SVGSurface::getTextLength(const UString& text, int fontId, bool ellipsis, int lineSpacing, rgba_drawing_colour, rgba_drawing_colour, bool wrap) {
    if (m_surface == nullptr) return 0;
    UITextStyle style;
    style.fontId = fontId;
    style.textColour = 2;
    style.backgroundColour = 1;
    style.lineSpacing = lineSpacing;
    style.horizontalJustification = 1;
    style.verticalJustification = 0;
    style.clipping = ellipsis ? 1 : 0;
    UITextRenderInfo info;
    m_surface->drawText(text, style, wrap, &info, nullptr, -1, nullptr, nullptr, 0, false);
    return info.width;
}

void SVGSurface::scrollText(int dy) {
    if (m_surface != nullptr) m_surface->scrollText(IVRAPoint(0, dy));
}
