#include "svg_widgets_src/BinSVGElement.h"

#include "svg_widgets_src/SVGRecordReader.h"

namespace {

const char* const kTagNames[10] = {"line", "rect", "image", "circle", "ellipse", "polyline", "polygon", "path", "g", "/g"};

// Opacity, stroke (and fill when the kind has one), in record order after the stroke width.
SVGPaint readPaint(SVGRecordReader& reader, int strokeWidth, bool withFill) {
    SVGPaint paint;
    paint.strokeWidth = strokeWidth;
    paint.opacity = reader.int8();
    paint.stroke = reader.text();
    if (withFill) paint.fill = reader.text();
    return paint;
}

}  // namespace

const char* BinSVGElement::tagName(int kind) { return kind >= 0 && kind < 10 ? kTagNames[kind] : ""; }

long BinSVGElement::read(const uint8_t* record, long available) { return parse(record, available, true); }

long BinSVGElement::seek(const uint8_t* record, long available) { return parse(record, available, false); }

long BinSVGElement::parse(const uint8_t* record, long available, bool store) {
    SVGRecordReader reader(record, available);
    int kind = reader.kind();
    const char* id = hasId() ? reader.text() : nullptr;
    readFields(reader, store && reader.ok());
    if (!reader.ok()) return -1;
    if (store) {
        m_tag = tagName(kind);
        m_id = id;
    }
    return reader.consumed();
}

void BinSVGElement::readFields(SVGRecordReader&, bool) {}

void SVGLine::readFields(SVGRecordReader& r, bool store) {
    int x1 = r.int16(), y1 = r.int16(), x2 = r.int16(), y2 = r.int16(), width = r.int16();
    SVGPaint paint = readPaint(r, width, false);
    if (!store || !r.ok()) return;
    m_x1 = x1, m_y1 = y1, m_x2 = x2, m_y2 = y2;
    m_paint = paint;
}

void SVGRect::readFields(SVGRecordReader& r, bool store) {
    int x = r.int16(), y = r.int16(), w = r.int16(), h = r.int16(), width = r.int16();
    SVGPaint paint = readPaint(r, width, true);
    if (!store || !r.ok()) return;
    m_x = x, m_y = y, m_width = w, m_height = h;
    m_paint = paint;
}

void SVGImg::readFields(SVGRecordReader& r, bool store) {
    int w = r.int16(), h = r.int16();
    const char* href = r.text();
    const char* transform = r.text();
    if (!store || !r.ok()) return;
    m_width = w, m_height = h;
    m_href = href, m_transform = transform;
}

void SVGCircle::readFields(SVGRecordReader& r, bool store) {
    int cx = r.int16(), cy = r.int16(), radius = r.int16(), width = r.int16();
    SVGPaint paint = readPaint(r, width, true);
    if (!store || !r.ok()) return;
    m_cx = cx, m_cy = cy, m_r = radius;
    m_paint = paint;
}

void SVGEllipse::readFields(SVGRecordReader& r, bool store) {
    int cx = r.int16(), cy = r.int16(), rx = r.int16(), ry = r.int16(), width = r.int16();
    SVGPaint paint = readPaint(r, width, true);
    if (!store || !r.ok()) return;
    m_cx = cx, m_cy = cy, m_rx = rx, m_ry = ry;
    m_paint = paint;
}

void SVGPoly::readFields(SVGRecordReader& r, bool store) {
    int width = r.int16();
    SVGPaint paint = readPaint(r, width, true);
    const char* points = r.text();
    if (!store || !r.ok()) return;
    m_paint = paint;
    m_points = points;
}

void SVGPath::readFields(SVGRecordReader& r, bool store) {
    int width = r.int16();
    SVGPaint paint = readPaint(r, width, true);
    const char* d = r.text();
    if (!store || !r.ok()) return;
    m_paint = paint;
    m_d = d;
}
