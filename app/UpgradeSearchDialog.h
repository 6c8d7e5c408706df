// UpgradeSearchDialog: the search for new software over the broadcast channels (layout 114). It
// first frees tuner 0 (a time-shift recording is stopped, the service on tuner 0 deselected; the
// start timer looks again every second), then starts the over-air search and shows its progress
// from the update finder's messages: nothing found, the download, a failed load, or a received
// image, which is activated before the receiver resets. A refused activation is reported ("The
// new software could not be correctly loaded.") and the dialog closes 3 s later; the old software
// keeps running. 11 progress messages in a row without signal on tuner 0 show a warning, 14 put
// "menu" in front of the queue, which stops the search. Results: 0 ended, cancelled or not
// started; 1 left for standby; -1 not shown. UI thread only.
#ifndef APP_UPGRADESEARCHDIALOG_H
#define APP_UPGRADESEARCHDIALOG_H

#include "app/OneShotTimer.h"
#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <memory>
#include <string>

class AnyUpgradeHost;
class DemoApp;
class UIKeyPressMessage;
class UIUpdateFinderMessage;

class UpgradeSearchDialog : public SVGWidgetDialog {
public:
    enum : int {
        LAYOUT = 114,
        START_TIMER_ID = 0,
        CLOSE_TIMER_ID = 1,
        START_PERIOD_MS = 1000,
        CLOSE_PERIOD_MS = 3000,
        NO_SIGNAL_WARNING_COUNT = 11,
        NO_SIGNAL_CANCEL_COUNT = 14,
    };
    enum : int { RESULT_DONE = 0, RESULT_STANDBY = 1 };

    // In the receiver (the host over the application and its control interface; defined in
    // DemoAppUpgradeHost.cpp).
    UpgradeSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    // Over any host (owned: deleted with the dialog).
    UpgradeSearchDialog(UIFramework& framework, SVGContext& context, AnyUpgradeHost& host, bool owned = false);
    ~UpgradeSearchDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    void destroy() override;

    // A text of the resource table for the search dialogs' message: the table's line break, a
    // line feed and a carriage return, becomes the carriage return alone that the text renderer
    // breaks lines at.
    static UString messageString(UIFramework& framework, int stringId);
    // The same text for the console: its line breaks as new lines.
    static std::string consoleText(const UString& text);

    // For tests.
    UString messageText() const;
    UString progressLabel() const;
    int percentage() const { return m_percentage; }
    int noSignalCount() const { return m_noSignalCount; }
    bool loadFailed() const { return m_loadFailed; }
    bool searchStarted() const { return m_searchStarted; }
    bool isCloseTimerArmed() const { return m_closeTimer.isArmed(); }

private:
    void onStartTimer();
    void onUpdateFinderMessage(const UIUpdateFinderMessage& message);
    void onComplete();
    bool prev();
    bool exit(const UIKeyPressMessage& key);
    bool onStandbyKey(const UIKeyPressMessage& key);
    void setMessage(int stringId);
    void armClose();

    AnyUpgradeHost* m_host;
    std::unique_ptr<AnyUpgradeHost> m_ownedHost;
    SVGTextBox m_title;
    SVGTextBox m_message;
    SVGTextBox m_progressText;
    SVGProgressBar m_progressBar;
    OneShotTimer m_startTimer;
    OneShotTimer m_closeTimer;
    bool m_loadFailed = false;
    int m_noSignalCount = 0;
    int m_percentage = 0;
    bool m_searchStarted = false;
};

#endif
