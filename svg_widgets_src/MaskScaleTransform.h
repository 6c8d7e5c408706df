// MaskScaleTransform: scales both ways: a point's distance from the mask's top-left corner is
// scaled by target size / mask size (truncated) and added to the target's top-left corner.
#ifndef SVG_WIDGETS_SRC_MASKSCALETRANSFORM_H
#define SVG_WIDGETS_SRC_MASKSCALETRANSFORM_H

#include "svg_widgets_src/MaskTransform.h"

class MaskScaleTransform : public MaskTransform {
public:
    MaskScaleTransform() : MaskTransform(Scales, Scales, BothAbove0) {}
};

#endif
