// HorizontalMaskScaleTransform: stretches horizontally as MaskScaleTransform does and moves
// vertically (heights unchanged); a target narrower than 1 pixel scales every width to 0.
#ifndef SVG_WIDGETS_SRC_HORIZONTALMASKSCALETRANSFORM_H
#define SVG_WIDGETS_SRC_HORIZONTALMASKSCALETRANSFORM_H

#include "svg_widgets_src/MaskTransform.h"

class HorizontalMaskScaleTransform : public MaskTransform {
public:
    HorizontalMaskScaleTransform() : MaskTransform(Scales, Moves, MaskAtLeast1) {}
};

#endif
