// ExtendedHelpDialog: the page of extended help a help bar shows on the info key: built-in layout
// 74 "DialogExtendedHelp2.svg" for a two-line help bar, else 73 "DialogExtendedHelp.svg", with the
// text in a four-line box at the layout's "instructionText" (its colours, wrapped, no ellipsis).
// "info" and "menu" end it with 0; "power" ends it with 0 and is put back at the front of the UI
// queue for whatever runs next; "up" and "down" scroll the text. Run with SVGDialog::doModal().
// The text is kept by reference and must outlive the dialog. UI thread only.
#ifndef APP_EXTENDEDHELPDIALOG_H
#define APP_EXTENDEDHELPDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class ExtendedHelpDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 73, TWO_LINE_LAYOUT = 74, VISIBLE_LINES = 4 };

    ExtendedHelpDialog(UIFramework& framework, SVGContext& context, const UString& text, bool twoLines);
    ~ExtendedHelpDialog() override;

    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;
    SVGTextBox& textBox() { return m_textBox; }

private:
    const UString& m_text;
    SVGTextBox m_textBox;
};

#endif
