// EditFileNameDialog: the media browser's rename box (layout 250 "DialogEditFileName.svg"): the
// caller's file or folder name, cut to the greatest length allowed, edited in place with the
// digit keys (multi-tap letters), "up"/"down" (character choice) and "left"/"right" (moving right
// past the last character lengthens the name by a space while the limit allows); "red" deletes
// the character at the cursor (an emptied name becomes one space). "select" hands the name back
// without its trailing spaces and ends with 1; "exit" and "menu" end with 0 leaving the result
// unused; "power" ends with 0 and is passed on to the application. "left", "right" and "red"
// repeat while it is open, and no longer once it has closed. UI thread only.
#ifndef APP_MEDIABROWSER_EDITFILENAMEDIALOG_H
#define APP_MEDIABROWSER_EDITFILENAMEDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "utilities/UString.h"

class EditFileNameDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 250, TITLE_STRING = 760, DELETE_STRING = 1033, RED_IMAGE = 273, CONFIRMED = 1, LEFT = 0 };

    // width: the dialog's wanted width about its centre, -1 for the layout's.
    EditFileNameDialog(UIFramework& framework, SVGContext& context, UString& name, unsigned maxChars, int width);
    ~EditFileNameDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    SVGTextEntryBox& entryBox() { return m_entry; }

    // The dialog's rectangle at the wanted width about its centre (half the difference, rounded
    // toward zero, off the left edge and onto the right one); the same rectangle for -1.
    static IVRARect widened(const IVRARect& rect, int width);

private:
    void onLeftRight(const UIAnyMessage& message, bool right);
    void onRed();
    void onSelect();
    void repeat(bool on);

    SVGTextBox m_title;
    SVGTextEntryBox m_entry;
    SVGImage m_deleteIcon;
    SVGTextBox m_deleteText;
    UString& m_name;
    unsigned m_maxChars;
    int m_width;
};

#endif
