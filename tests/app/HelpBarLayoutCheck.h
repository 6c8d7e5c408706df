// Whether a help bar laid its first panes out side by side, as a viewer reads them: each pane's
// text right after its image, the next pane's image after that text, everything inside the bar.
// (Window rectangles read back on the screen.)
#ifndef TESTS_APP_HELPBARLAYOUTCHECK_H
#define TESTS_APP_HELPBARLAYOUTCHECK_H

#include "app/SVGHelpBar.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

namespace helpbarcheck {

// Empty when panes 0 .. panes - 1 stand in order without overlapping; otherwise what is wrong.
inline std::string panesSideBySide(SVGHelpBar& bar, int panes) {
    IVRARect barRect = bar.getWindowRect();
    int previousRight = barRect.topLeft().x;
    for (int i = 0; i < panes; ++i) {
        SVGImage* image = bar.paneImage(i);
        SVGTextBox* text = bar.paneText(i);
        if (image == nullptr || text == nullptr || !image->isCreated() || !text->isCreated()) return "pane " + std::to_string(i) + " is not made";
        IVRARect im = image->getWindowRect();
        IVRARect tx = text->getWindowRect();
        int imageLeft = im.topLeft().x, imageRight = im.bottomRight().x;
        int textLeft = tx.topLeft().x, textRight = tx.bottomRight().x;
        if (tx.width() <= 0) return "pane " + std::to_string(i) + " has no text";
        if (imageLeft < previousRight)
            return "pane " + std::to_string(i) + "'s image at " + std::to_string(imageLeft) + " overlaps what ends at " + std::to_string(previousRight);
        if (textLeft != imageRight)
            return "pane " + std::to_string(i) + "'s text at " + std::to_string(textLeft) + " is not after its image at " + std::to_string(imageRight);
        if (textRight > barRect.bottomRight().x) return "pane " + std::to_string(i) + " runs past the bar";
        previousRight = textRight;
    }
    return "";
}

}  // namespace helpbarcheck

#endif
