// PaletteModel: the OSD palette index of a drawing colour, and whether text is drawn with extra
// transparency.
#ifndef SVG_WIDGETS_SRC_PALETTEMODEL_H
#define SVG_WIDGETS_SRC_PALETTEMODEL_H

#include "svg_widgets_src/rgba_drawing_colour.h"

class PaletteModel {
public:
    virtual ~PaletteModel() {}
    virtual int getColourValue(rgba_drawing_colour colour) = 0;
    virtual bool isExtraTextTransparencyEnabled() = 0;
};

#endif
