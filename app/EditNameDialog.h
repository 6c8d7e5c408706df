// EditNameDialog: the small modal dialog (layout 68 "DialogEditName.svg") in which the viewer
// edits a name with the digit keys (multi-tap letters) and the arrows. The owner lends the text,
// padded with spaces to the greatest length it allows (the entry never takes more characters);
// "select" hands the entry's text back unstripped and answers 1; "menu", "previous" and "back"
// answer 0 leaving the text alone; "exit" answers 0 and relays "menu" so that the owner closes
// too; "power" answers 0 and is relayed. UI thread only.
#ifndef APP_EDITNAMEDIALOG_H
#define APP_EDITNAMEDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "utilities/UString.h"

class EditNameDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 68, ARCHIVE_LAYOUT = 56, TITLE_STRING = 760 };

    EditNameDialog(UIFramework& framework, SVGContext& context, UString& text);
    ~EditNameDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    void destroy() override;

    SVGTextEntryBox& entryBox() { return m_entry; }

    // Pads a name with spaces to length characters (a longer one is cut), and takes trailing
    // spaces off a confirmed one: the owner's two steps around the dialog.
    static UString padded(const UString& name, int length);
    static UString stripped(const UString& name);

private:
    void onSelectPress();
    void cancel();
    void exit();
    void exitAndRelayKeypress(int key);
    void onRightLeftPress(const UIAnyMessage& message);
    void onUpDownPress(const UIAnyMessage& message);
    void onDigitPress(const UIAnyMessage& message);

    SVGTextBox m_title;
    SVGTextEntryBox m_entry;
    UString& m_text;
};

#endif
