// MBNavigatingDialog: "Please wait..." while a DLNA server's folder is browsed asynchronously;
// shown only when the browse takes longer than 200 ms. Ends with 42 when the navigator takes the
// browse's answer, with 0 when "stop" abandons it or the server goes away (the removal is passed
// on to the browser; "power" is passed on to the application). Layout 259. UI thread only.
#ifndef APP_MEDIABROWSER_MBNAVIGATINGDIALOG_H
#define APP_MEDIABROWSER_MBNAVIGATINGDIALOG_H

#include "app/OneShotTimer.h"
#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"

class MBFolderNavigator;

class MBNavigatingDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 259, COMPLETED = 42, ABANDONED = 0, TIMER_ID = 1, SHOW_DELAY_MS = 200 };

    MBNavigatingDialog(UIFramework& framework, SVGContext& context, MBFolderNavigator& navigator, bool* failed);
    ~MBNavigatingDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;
    bool wasShown() const { return m_shown; }

private:
    SVGTextBox m_message;
    SVGTextBox m_cancel;
    SVGImage m_keyIcon;
    MBFolderNavigator& m_navigator;
    bool* m_failed;
    OneShotTimer m_timer;
    bool m_shown = false;
};

#endif
