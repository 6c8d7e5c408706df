/*
 * Draws a three-slice row through SVGSlices and picks the places of text, arrows and alignment out
 * of the rectangles reported for each slice. The draw call passes a callback to the row drawing,
 * and that callback writes straight into the caller's text position and alignment. The struct
 * holds only references and image ids, so what is found stays with the owning widget.
 */
#include "svg_widgets_src/SVGArrowRow.h"

#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"

void SVGArrowRow::draw(SVGContext& context, SVGSurface& background, SVGContainer* layout, const IVRARect& window, RectangleContainer& rects, UIWindow* owner,
                       RectangleDescription& textPosition, SVGSurface::TEXT_ALIGN& alignment, bool alignmentFixed) const {
    if (layout == nullptr) {
        background.clearUISurface();
        return;
    }
    if (!background.resizeUISurface(window)) return;
    background.clearUISurface();
    bool alignmentTaken = false;
    // All three slices share one rectangle container, so the slice argument tells which part the
    // rectangles in found belong to.
    auto after = [&](SVGSlices::RowSlice slice, RectangleContainer& found) {
        static const SVGSurface::TEXT_ALIGN kRowAlignments[3] = {SVGSurface::MIDDLE_LEFT, SVGSurface::MIDDLE_RIGHT, SVGSurface::MIDDLE_CENTRE};
        if (slice == SVGSlices::Left || slice == SVGSlices::Right) {
            const RectangleDescription* icon = found.getRectangle(slice == SVGSlices::Left ? WidgetStandardNames::ICON_LEFT : WidgetStandardNames::ICON_RIGHT);
            if (icon != nullptr) {
                if (slice == SVGSlices::Left) leftArrow.create(leftArrowImage, icon->rect.topLeft(), owner);
                else rightArrow.create(rightArrowImage, icon->rect.topLeft(), owner);
            }
        } else {
            const RectangleDescription* textPos = found.getRectangle(WidgetStandardNames::TEXT_POSITION);
            if (textPos != nullptr) textPosition = *textPos;
        }
        // Only the first marker counts: once alignmentTaken is set, a marker in a later slice
        // changes nothing.
        if (!alignmentFixed && !alignmentTaken && found.getRectangle(WidgetStandardNames::ALIGNMENT) != nullptr) {
            // The slice value is the index, so the table order has to match the RowSlice values.
            alignment = kRowAlignments[slice];
            alignmentTaken = true;
        }
    };
    SVGSlices(context.getSVGRenderer(), &background, layout).row("", IVRARect(0, 0, window.width(), window.height()), rects, rects, rects, after);
    show(leftArrow, false);
    show(rightArrow, false);
}

void SVGArrowRow::show(SVGImage& arrow, bool visible) {
    if (arrow.isVisible() != visible) arrow.setVisible(visible);
}
