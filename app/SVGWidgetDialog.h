// SVGWidgetDialog: a dialog that places standard widgets in the named rectangles of its layout,
// one call per widget, with the colours of those rectangles. A call naming a rectangle the layout
// lacks makes nothing. Widgets get the row counter as window id; addLabel() starts a new row, so a
// label and the widget made after it share an id (0 before the first label). The widgets belong
// to the caller. UI thread only.
#ifndef APP_SVGWIDGETDIALOG_H
#define APP_SVGWIDGETDIALOG_H

#include "svg_widgets_src/SVGDialog.h"

class SVGButton;
class SVGImage;
class SVGProgressBar;
class SVGScrollBar;
class SVGSelectionBox;
class SVGSlideBar;
class SVGTextBox;
class SVGTextEntryBox;

class SVGWidgetDialog : public SVGDialog {
public:
    enum : int { LEFT_ARROW_IMAGE = 29, RIGHT_ARROW_IMAGE = 165, NO_KEY = 715 };

    SVGWidgetDialog(UIFramework& framework, SVGContext& context, int layoutIndex);
    ~SVGWidgetDialog() override {}

    bool create() override { return SVGDialog::create(); }

    // Only when visible > 0, total >= visible and 0 <= position < total.
    void create(SVGScrollBar& bar, const UString& name, int total, int visible, int position);
    void create(SVGSlideBar& bar, const UString& name, int minimum, int maximum, int value);
    // Wrap on exactly when lines > 1; the rectangle's stroke and fill colours.
    void create(SVGTextBox& box, const UString& name, int textId, int lines);
    void create(SVGTextBox& box, const UString& name, const UString& text, int lines);
    // items: pairs (item id, text id) ending at the first text id 0; selectedId names the pair
    // selected, the first pair when none matches; an empty table makes nothing.
    void create(SVGSelectionBox& box, const UString& name, const int* items, int selectedId);
    void create(SVGButton& button, const UString& name, int textId);
    void create(SVGProgressBar& bar, const UString& name);
    // The image's window id is the image id.
    void create(SVGImage& image, const UString& name, int imageId);
    // A number entry (mode 0) showing value in decimal, with the left and right arrows.
    void create(SVGTextEntryBox& box, const UString& name, bool rightLeftEnabled, int maxChars, int value);
    // A new row: the label has no focus and no scroll keys.
    void addLabel(SVGTextBox& label, const UString& name, int textId);

    int rowCounter() const { return m_row; }

protected:
    // The named rectangle, or null.
    const RectangleDescription* place(const UString& name) const { return getDescription(name); }
    void prepareTextBox(SVGTextBox& box, const RectangleDescription& rect, int lines);

    int m_row = 0;
};

#endif
