// VerticalMaskScaleTransform: stretches vertically as MaskScaleTransform does and moves
// horizontally (widths unchanged); a target lower than 1 pixel scales every height to 0.
#ifndef SVG_WIDGETS_SRC_VERTICALMASKSCALETRANSFORM_H
#define SVG_WIDGETS_SRC_VERTICALMASKSCALETRANSFORM_H

#include "svg_widgets_src/MaskTransform.h"

class VerticalMaskScaleTransform : public MaskTransform {
public:
    VerticalMaskScaleTransform() : MaskTransform(Moves, Scales, MaskAtLeast1) {}
};

#endif
