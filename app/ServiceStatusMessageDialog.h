// ServiceStatusMessageDialog: the message over the picture (layout 103 "DialogSignalLost.svg") while the
// current service cannot be watched, following the control API's service statuses: 2 (scrambled),
// 4 (time-out: no signal or no data) and 5 (failed or refused) show their text (UI strings 2002 to
// 2004); 0 (started) and 1 (descrambled) take it away; other statuses leave it as it is. The
// statuses come as the UI's attributes, which number them differently (statusOfAttribute). It
// never runs modally. UI thread only. (Named apart from the selection layer's
// ServiceStatusMessage: one program holds both.)
#ifndef APP_SERVICESTATUSMESSAGEDIALOG_H
#define APP_SERVICESTATUSMESSAGEDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class ServiceStatusMessageDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 103, SCRAMBLED_STRING = 2002, NO_SIGNAL_STRING = 2003, NOT_AVAILABLE_STRING = 2004 };

    ServiceStatusMessageDialog(UIFramework& framework, SVGContext& context);
    ~ServiceStatusMessageDialog() override;

    // The UI string shown for a status, 0 for one that shows none.
    static int stringFor(int status);
    // The control API's status of a UI service status attribute (what a UIServiceStatusMessage
    // carries as its id); -1 for none.
    static int statusOfAttribute(int attribute);
    // Follows the main service's status, given as the UI's attribute.
    void onServiceStatusAttribute(int attribute);
    void destroy() override;
    // The status whose text shows, -1 when hidden.
    int shownStatus() const { return isCreated() ? m_status : -1; }
    SVGTextBox& textBox() { return m_text; }

private:
    SVGTextBox m_text;
    int m_status = -1;
};

#endif
