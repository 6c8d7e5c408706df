/*
 * Measures text by having an SVG surface, bound to a temporary 10 by 200 pixel UI surface, compute
 * its length; both surfaces last just for the call.
 */
#include "app/TextSizeFinder.h"

#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSurface.h"
#include "ui_framework_src/UISurface.h"

int TextSizeFinder::calculateTextWidth(const UString& text, int font, bool ellipsis) {
    UISurface scratch(m_framework);
    if (!scratch.create(IVRARect(0, 0, 10, 200), false, false)) return 0;
    SVGSurface surface(m_context.getPaletteModel());
    surface.setUISurface(&scratch);
    int width = surface.getTextLength(text, font, ellipsis, 0, rgba_drawing_colour(), rgba_drawing_colour(), false);
    surface.setCleanUISurface();
    return width;
}
