// Transform: how layout coordinates map onto the surface a layout is drawn on. NullTransform is
// the identity, used wherever a caller gives no transform.
#ifndef SVG_WIDGETS_SRC_TRANSFORM_H
#define SVG_WIDGETS_SRC_TRANSFORM_H

#include "ivra/IVRAPoint.h"
#include "ivra/IVRARect.h"

class Transform {
public:
    virtual int transformWidth(int width) const = 0;
    virtual int transformHeight(int height) const = 0;
    virtual void transformPoint(IVRAPoint& p) const = 0;
    virtual void transformRect(IVRARect& r) const = 0;
    virtual ~Transform() {}
};

class NullTransform : public Transform {
public:
    int transformWidth(int width) const override { return width; }
    int transformHeight(int height) const override { return height; }
    void transformPoint(IVRAPoint&) const override {}
    void transformRect(IVRARect&) const override {}
};

#endif
