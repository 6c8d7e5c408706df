// RectangleDescription: one named rectangle of a layout: its id, its rectangle after the
// transform, its stroke colour and (untransformed) width and its fill colour.
#ifndef SVG_WIDGETS_SRC_RECTANGLEDESCRIPTION_H
#define SVG_WIDGETS_SRC_RECTANGLEDESCRIPTION_H

#include "ivra/IVRARect.h"
#include "svg_widgets_src/rgba_drawing_colour.h"
#include "utilities/UString.h"

struct RectangleDescription {
    UString name;
    IVRARect rect;
    rgba_drawing_colour strokeColour;
    int strokeWidth = 0;
    rgba_drawing_colour fillColour;
};

#endif
