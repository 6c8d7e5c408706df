/*
 * Extends the list row with a text box that follows the row's focus, active state and position.
 * The overrides run the base row first and then pass the result on to the box.
 */
#include "svg_widgets_src/SVGBasicListBoxRow.h"

SVGBasicListBoxRow::SVGBasicListBoxRow(UIFramework& framework, SVGContext& context) : SVGListBoxRow(framework, context), m_textBox(framework, context) {
    setItemsSvgName(39);
}

void SVGBasicListBoxRow::setFocus(bool focus) {
    WIDGET_STATE before = getState();
    SVGListBoxRow::setFocus(focus);
    // The box is told only when the row's state really changed, which spares it needless calls.
    if (getState() != before) m_textBox.setFocus(focus);
}

void SVGBasicListBoxRow::setActive(bool active) {
    WIDGET_STATE before = getState();
    SVGListBoxRow::setActive(active);
    if (getState() != before) m_textBox.setActive(active);
}

void SVGBasicListBoxRow::renderItems() {
    SVGListBoxRow::renderItems();
    const RectangleDescription* text = itemRectangles().getRectangle(UString("text"));
    if (text == nullptr) return;
    IVRARect place = text->rect;
    static const WIDGET_STATE kStates[4] = {ACTIVE_FOCUSED, INACTIVE_FOCUSED, ACTIVE_UNFOCUSED, INACTIVE_UNFOCUSED};
    for (WIDGET_STATE s : kStates) m_textBox.setSVGName(s, getTextSVGName(s));
    if (!m_textBox.isCreated()) {
        // Gives the box the row's present focus before it is created; the qualified call runs the
        // SVGWindow version, not an override of the text box.
        m_textBox.SVGWindow::setFocus(gotFocus());
        m_textBox.create(0, UString(), place, 1, this);
    } else {
        // Creation takes the place relative to the row, but moving the box needs it in screen
        // coordinates.
        m_textBox.setWindowRect(onScreen(place));
    }
}
