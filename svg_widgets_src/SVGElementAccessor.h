// SVGElementAccessor: the read-only view of one layout element that the element handlers draw
// from. Texts are NUL-terminated bytes inside the layout (null when the attribute is absent),
// numbers are ints.
#ifndef SVG_WIDGETS_SRC_SVGELEMENTACCESSOR_H
#define SVG_WIDGETS_SRC_SVGELEMENTACCESSOR_H

class SVGElementAccessor {
public:
    virtual const char* Value() const = 0;
    virtual const char* getId() const = 0;
    virtual const char* getStroke() const = 0;
    virtual const char* getFill() const = 0;
    virtual int getStrokeWidth() const = 0;
    virtual int getOpacity() const = 0;
    virtual int getX() const = 0;
    virtual int getY() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual int getX1() const = 0;
    virtual int getY1() const = 0;
    virtual int getX2() const = 0;
    virtual int getY2() const = 0;
    virtual int getCx() const = 0;
    virtual int getCy() const = 0;
    virtual int getR() const = 0;
    virtual int getRx() const = 0;
    virtual int getRy() const = 0;
    virtual const char* getPoints() const = 0;
    virtual const char* getD() const = 0;
    virtual const char* getXlink() const = 0;
    virtual const char* getTransform() const = 0;
    virtual ~SVGElementAccessor() {}
};

#endif
