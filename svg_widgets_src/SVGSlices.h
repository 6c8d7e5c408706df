// SVGSlices: draws the slices of sliced frames: one group of a layout at a time, through a mask
// transform that fits the group's mask onto an area of the surface, collecting the group's named
// rectangles on the way. A group's mask is its first named rect and stays in layout coordinates
// (the transform finds it only once it is collected); every later named rect is transformed.
// Without a renderer or layout nothing is drawn and every mask is empty.
#ifndef SVG_WIDGETS_SRC_SVGSLICES_H
#define SVG_WIDGETS_SRC_SVGSLICES_H

#include "ivra/IVRARect.h"

#include <functional>
#include <string>

class DrawingFacade;
class RectangleContainer;
class SVGContainer;
class SVGRenderer;

class SVGSlices {
public:
    enum Stretch { Horizontal, Vertical, Both };
    // Which slice of a row was drawn last.
    enum RowSlice { Left = 0, Right = 1, Middle = 2 };

    SVGSlices(SVGRenderer* renderer, DrawingFacade* facade, const SVGContainer* layout) : m_renderer(renderer), m_facade(facade), m_layout(layout) {}

    // The group unscaled, its mask placed on the area as positioning says (1 and 5 top-left, 2 and
    // 6 top-right, 3 top, 4 and 7 bottom-left, 8 bottom-right). Returns the mask rectangle.
    IVRARect anchored(const char* group, const char* mask, RectangleContainer& rects, const IVRARect& area, int positioning) const;
    // The group with its mask stretched over the area one way (moved the other) or both ways.
    IVRARect stretched(const char* group, const char* mask, RectangleContainer& rects, const IVRARect& area, Stretch how) const;
    // The mask of a group read without drawing; empty when the group or the mask is missing.
    IVRARect maskOf(const char* group, const char* mask) const;

    // A three-slice row over the area: prefix + "gRowL" anchored top-left, "gRowR" anchored
    // top-right, "gRowM" stretched horizontally between their masks over the full height; a left
    // or right cap left out gives its width to the middle. after(slice, rects) runs right after
    // each slice is drawn. Returns the middle area.
    IVRARect row(const std::string& prefix, const IVRARect& area, RectangleContainer& left, RectangleContainer& middle, RectangleContainer& right,
                 const std::function<void(RowSlice, RectangleContainer&)>& after = nullptr, bool leftCap = true, bool rightCap = true) const;

private:
    SVGRenderer* m_renderer;
    DrawingFacade* m_facade;
    const SVGContainer* m_layout;
};

#endif
