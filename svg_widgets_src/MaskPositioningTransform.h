// MaskPositioningTransform: moves layout coordinates so that the mask sits on the target
// rectangle as its alignment says; widths and heights are unchanged. Alignments 0, 1, 3 and 5 put
// the mask at the target's top-left corner, 2 and 6 right edges and tops together, 4 and 7 left
// edges and bottoms, 8 right edges and bottoms; above 8 a point stays relative to the mask.
#ifndef SVG_WIDGETS_SRC_MASKPOSITIONINGTRANSFORM_H
#define SVG_WIDGETS_SRC_MASKPOSITIONINGTRANSFORM_H

#include "svg_widgets_src/MaskTransform.h"

class MaskPositioningTransform : public MaskTransform {
public:
    enum Alignment_position { DEFAULT = 0, LEFT = 1, RIGHT = 2, TOP = 3, BOTTOM = 4, TOP_LEFT = 5, TOP_RIGHT = 6, BOTTOM_LEFT = 7, BOTTOM_RIGHT = 8 };

    MaskPositioningTransform() : MaskTransform(Moves, Moves, BothAbove0) {}
    void setAlignment(Alignment_position alignment) { m_alignment = alignment; }
    // Looks the mask up first: the found rectangle, or (0, 0, 0, 0).
    IVRARect getMaskRectangle() const override { return getMask() ? m_mask : IVRARect(); }

    void transformPoint(IVRAPoint& p) const override;
    void transformRect(IVRARect& r) const override;

private:
    Alignment_position m_alignment = DEFAULT;
};

#endif
