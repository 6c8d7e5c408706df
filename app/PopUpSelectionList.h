// PopUpSelectionList: the list of the pop-up selections over layout 96 "DialogPopUpSelection.svg"
// (the guide's genre, the recordings library's order): made at the layout's "listBox" with the
// "popuplisttextbox…" row texts (165 to 168) and its scroll indicator, and focused. UI thread only.
#ifndef APP_POPUPSELECTIONLIST_H
#define APP_POPUPSELECTIONLIST_H

#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGDialog.h"

namespace PopUpSelectionList {

enum : int { LAYOUT = 96, ROW_FOCUSED_ACTIVE = 165, ROW_UNFOCUSED_ACTIVE = 166, ROW_FOCUSED_INACTIVE = 167, ROW_UNFOCUSED_INACTIVE = 168 };

// Makes the list (items appended before are drawn now) where the layout places it; false when
// the layout has no "listBox".
inline bool create(SVGDialog& dialog, SVGBasicListBox& list) {
    const RectangleDescription* place = dialog.getDescription(UString("listBox"));
    if (place == nullptr) return false;
    list.setRowTextSVGName(SVGWindow::ACTIVE_FOCUSED, ROW_FOCUSED_ACTIVE);
    list.setRowTextSVGName(SVGWindow::INACTIVE_FOCUSED, ROW_FOCUSED_INACTIVE);
    list.setRowTextSVGName(SVGWindow::ACTIVE_UNFOCUSED, ROW_UNFOCUSED_ACTIVE);
    list.setRowTextSVGName(SVGWindow::INACTIVE_UNFOCUSED, ROW_UNFOCUSED_INACTIVE);
    list.showScroll(true);
    list.create(0, place->rect, &dialog);
    list.update();
    return true;
}

}  // namespace PopUpSelectionList

#endif
