// AutoStandbyWarningDialog: the warning (layout 63) that auto standby is about to switch the box
// off: the title "Auto standby" (string 228) and, under it, how long the box has been left alone
// and that a key keeps it on. Shown without a modal loop (create, then destroy); the standby
// manager that shows it takes the keys. UI thread only.
#ifndef APP_AUTOSTANDBYWARNINGDIALOG_H
#define APP_AUTOSTANDBYWARNINGDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "utilities/UString.h"

class AutoStandbyWarningDialog : public SVGDialog {
public:
    enum : int {
        LAYOUT = 63,
        TITLE_STRING = 228,
        // The text's formats (hours, then minutes), for one minute and for more.
        ONE_MINUTE_STRING = 2013,
        MINUTES_STRING = 2014,
        TEXT_MARGIN = 24,
        BODY_LINES = 4,
        BODY_HEIGHT = 240
    };

    // hours: the time without a key after which the warning shows; seconds: until standby.
    AutoStandbyWarningDialog(UIFramework& framework, SVGContext& context, int hours, int seconds);

    bool create() override;
    bool onKeyPress(const UIKeyPressMessage&) override { return false; }

    const UString& text() const { return m_text; }
    SVGTextBox& titleBox() { return m_title; }
    SVGTextBox& textBox() { return m_body; }

private:
    UString m_text;
    SVGTextBox m_title;
    SVGTextBox m_body;
};

#endif
