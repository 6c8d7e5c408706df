// BinSVGElement: one record of a binary layout read in place, and the element classes of the ten
// record kinds (SVGLine, SVGRect, SVGImg, SVGCircle, SVGEllipse, SVGPoly for polylines and
// polygons, SVGPath, SVGGroupStart, SVGGroupEnd). Each element class overrides the getters of its
// own fields; every other getter gives 0, null, or 10 for the opacity. Texts point into the layout
// bytes, so an element is valid only while its layout is.
//
// read() and seek() take the record at its kind byte and the bytes the layout still has from
// there: both return the record's length, or -1 when its fields or texts would run past the
// layout's end (nothing beyond it is read; read() then stores nothing either). seek() never stores.
#ifndef SVG_WIDGETS_SRC_BINSVGELEMENT_H
#define SVG_WIDGETS_SRC_BINSVGELEMENT_H

#include "svg_widgets_src/SVGElementAccessor.h"

#include <cstdint>

class SVGRecordReader;

class BinSVGElement : public SVGElementAccessor {
public:
    BinSVGElement() : m_id(nullptr), m_tag("") {}
    ~BinSVGElement() override {}

    const char* Value() const override { return m_tag; }
    const char* getId() const override { return m_id; }
    const char* getStroke() const override { return nullptr; }
    const char* getFill() const override { return nullptr; }
    int getStrokeWidth() const override { return 0; }
    int getOpacity() const override { return 10; }
    int getX() const override { return 0; }
    int getY() const override { return 0; }
    int getWidth() const override { return 0; }
    int getHeight() const override { return 0; }
    int getX1() const override { return 0; }
    int getY1() const override { return 0; }
    int getX2() const override { return 0; }
    int getY2() const override { return 0; }
    int getCx() const override { return 0; }
    int getCy() const override { return 0; }
    int getR() const override { return 0; }
    int getRx() const override { return 0; }
    int getRy() const override { return 0; }
    const char* getPoints() const override { return nullptr; }
    const char* getD() const override { return nullptr; }
    const char* getXlink() const override { return nullptr; }
    const char* getTransform() const override { return nullptr; }

    virtual long read(const uint8_t* record, long available);
    virtual long seek(const uint8_t* record, long available);

    // The byte pointed at, as an int.
    static int a_toi(const uint8_t* p) { return int(*p); }
    // The tag name of a kind byte: one of the ten names, "" for 10 or more.
    static const char* tagName(int kind);

protected:
    // Reads the fields after the id; stores them only when store is set.
    virtual void readFields(SVGRecordReader& reader, bool store);
    // The group end is the kind byte alone.
    virtual bool hasId() const { return true; }

private:
    long parse(const uint8_t* record, long available, bool store);

    const char* m_id;
    const char* m_tag;
};

// A shape's stroke, opacity, stroke width and fill, shared by the kinds that have them.
struct SVGPaint {
    int strokeWidth = 0;
    int opacity = 10;
    const char* stroke = nullptr;
    const char* fill = nullptr;
};

// The base of the shapes with a stroke width, opacity, stroke and fill (a line's fill is absent).
class SVGPaintedElement : public BinSVGElement {
public:
    int getStrokeWidth() const override { return m_paint.strokeWidth; }
    int getOpacity() const override { return m_paint.opacity; }
    const char* getStroke() const override { return m_paint.stroke; }
    const char* getFill() const override { return m_paint.fill; }

protected:
    SVGPaint m_paint;
};

class SVGLine : public SVGPaintedElement {
public:
    int getX1() const override { return m_x1; }
    int getY1() const override { return m_y1; }
    int getX2() const override { return m_x2; }
    int getY2() const override { return m_y2; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

class SVGRect : public SVGPaintedElement {
public:
    int getX() const override { return m_x; }
    int getY() const override { return m_y; }
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
};

class SVGImg : public BinSVGElement {
public:
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    const char* getXlink() const override { return m_href; }
    const char* getTransform() const override { return m_transform; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    int m_width = 0, m_height = 0;
    const char* m_href = nullptr;
    const char* m_transform = nullptr;
};

class SVGCircle : public SVGPaintedElement {
public:
    int getCx() const override { return m_cx; }
    int getCy() const override { return m_cy; }
    int getR() const override { return m_r; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    int m_cx = 0, m_cy = 0, m_r = 0;
};

class SVGEllipse : public SVGPaintedElement {
public:
    int getCx() const override { return m_cx; }
    int getCy() const override { return m_cy; }
    int getRx() const override { return m_rx; }
    int getRy() const override { return m_ry; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    int m_cx = 0, m_cy = 0, m_rx = 0, m_ry = 0;
};

// Polylines (kind 5) and polygons (kind 6) alike; the kind byte decides which handler draws it.
class SVGPoly : public SVGPaintedElement {
public:
    const char* getPoints() const override { return m_points; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    const char* m_points = nullptr;
};

class SVGPath : public SVGPaintedElement {
public:
    const char* getD() const override { return m_d; }

protected:
    void readFields(SVGRecordReader& reader, bool store) override;

private:
    const char* m_d = nullptr;
};

class SVGGroupStart : public BinSVGElement {};

class SVGGroupEnd : public BinSVGElement {
protected:
    bool hasId() const override { return false; }
};

#endif
