// MaskTransform: the base of the mask transforms, which map the coordinates of a named rectangle
// of a layout (the mask, looked up by name in a rectangle container) onto a target rectangle of a
// surface. The mask is looked up until found and then kept until resetMask(); without a found
// mask every operation leaves its argument as it is. Subclasses say how to place and scale: by
// moving (MaskPositioningTransform), scaling both ways (MaskScaleTransform), or stretching one way
// and moving the other (HorizontalMaskScaleTransform, VerticalMaskScaleTransform).
#ifndef SVG_WIDGETS_SRC_MASKTRANSFORM_H
#define SVG_WIDGETS_SRC_MASKTRANSFORM_H

#include "svg_widgets_src/Transform.h"
#include "utilities/UString.h"

class RectangleContainer;

class MaskTransform : public Transform {
public:
    void setMaskContainer(RectangleContainer* container) { m_container = container; }
    void setMaskName(const UString& name) { m_maskName = name; }
    void setSurfaceUIRect(const IVRARect& rect) { m_target = rect; }
    const IVRARect& surfaceUIRect() const { return m_target; }
    // Whether the mask is known: looked up in the container until found.
    bool getMask() const;
    // Forgets the mask; the scales keep their values.
    void resetMask();
    // The cached mask rectangle as it stands.
    virtual IVRARect getMaskRectangle() const { return m_mask; }
    // Subtracts the cached mask's top-left corner.
    void transformPointRelativeToMask(IVRAPoint& p) const;

    int transformWidth(int width) const override;
    int transformHeight(int height) const override;
    void transformPoint(IVRAPoint& p) const override;
    void transformRect(IVRARect& r) const override;

    double horizontalScale() const { return m_horizontal.value(); }
    double verticalScale() const { return m_vertical.value(); }

protected:
    enum Axis { Moves = 0, Scales = 1 };
    enum ScaleRule { BothAbove0, MaskAtLeast1 };
    MaskTransform(Axis horizontal, Axis vertical, ScaleRule rule) : m_horizontalAxis(horizontal), m_verticalAxis(vertical), m_rule(rule) {}

    IVRARect m_target;
    RectangleContainer* m_container = nullptr;
    UString m_maskName = "none";
    mutable IVRARect m_mask;
    mutable bool m_found = false;

private:
    // A scale as the ratio of the target's size to the mask's, kept as the two whole numbers: a
    // value scaled is value x target / mask worked out exactly and then truncated toward zero, so
    // that a slice stretched from its mask onto its target ends on the target's edge (a double
    // ratio makes 368 x (208 / 368) 207.99..., which truncates one pixel short).
    struct Scale {
        long long target = 1;
        long long mask = 1;
        double value() const { return double(target) / double(mask); }
        int apply(int v) const { return int(v * target / mask); }
    };
    static Scale newScale(Scale old, int mask, int target, ScaleRule rule);
    int place(int value, int maskStart, int targetStart, Axis axis, const Scale& scale) const;

    Axis m_horizontalAxis;
    Axis m_verticalAxis;
    ScaleRule m_rule;
    mutable Scale m_horizontal;
    mutable Scale m_vertical;
};

#endif
