/*
 * Places standard widgets in a dialog by looking up a layout rectangle by name and creating the
 * widget there as a child of the dialog. Each overload starts with place() and returns without
 * touching the widget when the name is unknown, so a widget may stay uncreated after the call.
 * Apart from images, widgets take the current m_row as window id, which addLabel() advances before
 * delegating to the text box overload.
 */
#include "app/SVGWidgetDialog.h"

#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGSlideBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

#include <string>

SVGWidgetDialog::SVGWidgetDialog(UIFramework& framework, SVGContext& context, int layoutIndex) : SVGDialog(framework, context, layoutIndex) {}

void SVGWidgetDialog::create(SVGScrollBar& bar, const UString& name, int total, int visible, int position) {
    const RectangleDescription* r = place(name);
    // Total is at least 1 here, because visible must be positive and total may not be smaller.
    // With total 10 and visible 4, position 9 is accepted, while position 10 leaves the bar
    // uncreated.
    if (r == nullptr || visible <= 0 || total < visible || position < 0 || position >= total) return;
    bar.create(m_row, r->rect, this);
    bar.setScrollPosition(total, visible, position);
}

void SVGWidgetDialog::create(SVGSlideBar& bar, const UString& name, int minimum, int maximum, int value) {
    const RectangleDescription* r = place(name);
    if (r == nullptr) return;
    bar.create(m_row, minimum, maximum, r->rect, this);
    bar.setSliderValue(value);
}

// Both text overloads call this before the box's create(), so that wrapping and colours are set by
// the time the window is made.
void SVGWidgetDialog::prepareTextBox(SVGTextBox& box, const RectangleDescription& rect, int lines) {
    box.setWrapText(lines > 1);
    box.overrideTextColours(rect.strokeColour, rect.fillColour);
}

void SVGWidgetDialog::create(SVGTextBox& box, const UString& name, int textId, int lines) {
    const RectangleDescription* r = place(name);
    if (r == nullptr) return;
    prepareTextBox(box, *r, lines);
    box.create(m_row, textId, r->rect, lines, this);
}

void SVGWidgetDialog::create(SVGTextBox& box, const UString& name, const UString& text, int lines) {
    const RectangleDescription* r = place(name);
    if (r == nullptr) return;
    prepareTextBox(box, *r, lines);
    box.create(m_row, text, r->rect, lines, this);
}

void SVGWidgetDialog::create(SVGTextEntryBox& box, const UString& name, bool rightLeftEnabled, int maxChars, int value) {
    const RectangleDescription* r = place(name);
    if (r == nullptr) return;
    box.setEntryMode(SVGTextEntryBox::NUMBER);
    box.setRightLeftEnabled(rightLeftEnabled);
    box.setMaxNoOfChars(maxChars);
    box.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(std::to_string(value).c_str()), r->rect, this);
}

void SVGWidgetDialog::create(SVGSelectionBox& box, const UString& name, const int* items, int selectedId) {
    const RectangleDescription* r = place(name);
    // Tested before items[0] and items[1] serve as the default selection, so an empty table never
    // supplies one.
    if (r == nullptr || items == nullptr || items[1] == 0) return;
    int selectedItem = items[0], selectedText = items[1];
    // With the pairs (5, 100), (7, 101) and a closing text id 0, selectedId 7 picks text 101,
    // while selectedId 9 keeps item 5 with text 100. Among duplicate ids the first wins. An item
    // id of 0 is allowed, since only the text id ends the table.
    for (const int* pair = items; pair[1] != 0; pair += 2) {
        if (pair[0] == selectedId) {
            selectedItem = pair[0];
            selectedText = pair[1];
            break;
        }
    }
    box.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, selectedText, r->rect, this);
    for (const int* pair = items; pair[1] != 0; pair += 2) box.appendItem(pair[0], pair[1]);
    box.setSelectedItemWithId(selectedItem);
}

void SVGWidgetDialog::create(SVGButton& button, const UString& name, int textId) {
    const RectangleDescription* r = place(name);
    if (r != nullptr) button.create(m_row, textId, r->rect, this);
}

void SVGWidgetDialog::create(SVGProgressBar& bar, const UString& name) {
    const RectangleDescription* r = place(name);
    if (r != nullptr) bar.create(m_row, r->rect, this);
}

void SVGWidgetDialog::create(SVGImage& image, const UString& name, int imageId) {
    const RectangleDescription* r = place(name);
    if (r != nullptr) image.create(imageId, r->rect, this);
}

void SVGWidgetDialog::addLabel(SVGTextBox& label, const UString& name, int textId) {
    // The row advances even when the rectangle turns out to be missing, so the ids of later rows
    // do not depend on the layout. The first label gets id 1.
    ++m_row;
    label.setFocus(false);
    label.setScrollUpKey(NO_KEY);
    label.setScrollDownKey(NO_KEY);
    create(label, name, textId, 1);
}
