// AutoSearchDialog: the base of the full-screen channel scan screens (layout 62
// "DialogAutoSearch.svg"): title 1085 "Automatic channel scan", the found services in "foundList",
// the search message in "channelSearchedLabel" (first string 889), the progress in "progressBar"
// between "0%" and "100%" ("progress_percent_0", "progress_percent_100"), and while a scan runs
// the wait text 772 in "waitLabel" with a four-image animation in "animationIcon" (one image after
// the other on UI timer 1, every 300 ms); the help bar shows "Cancel scan" on the menu key.
//
// Found lines: while fewer lines than the constructor's number are shown, each new line shows at
// once; after that they are collected and shown that many at a time. The list follows the newest
// line until "up" or "down" scrolls it by hand.
//
// Keys: "menu"/"exit" while scanning ask 805 "Do you really want to cancel the scan?" and on "Yes"
// stop the scan (the scan's own end message then ends the screen); while not scanning they finish
// (allScansDone) with 1. "power" while scanning asks the same and on "Yes" also remembers that the
// screen should end with -1 (cancelledByPower); while not scanning it ends with 0. "epg",
// "mheg_epg", "timers" and "playlist" are ignored, and so is "previous" while scanning (leaving
// would leave the scan running). Scan messages go to onChannelScanMessage. UI thread only.
#ifndef APP_AUTOSEARCHDIALOG_H
#define APP_AUTOSEARCHDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <vector>

class DemoServiceList;
class UIChannelScanMessage;
struct UITimerHandle;

class AutoSearchDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 62,
        TITLE_STRING = 1085,
        WAIT_STRING = 772,
        SEARCH_MESSAGE_STRING = 889,
        PERCENT_0_STRING = 1167,
        PERCENT_100_STRING = 1185,
        HELP_MENU_IMAGE = 48,
        HELP_CANCEL_STRING = 2001,
        CANCEL_QUESTION_STRING = 805,
        ANIMATION_TIMER_ID = 1,
        ANIMATION_PERIOD_MS = 300,
        ANIMATION_STEPS = 4,
        FOUND_LINES = 9,
    };

    AutoSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& serviceList, int lines);
    ~AutoSearchDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;
    virtual bool onChannelScanMessage(const UIChannelScanMessage&) { return true; }

    void appendFoundChannel(const UString& line);
    void scanStarted();
    void scanStopped();
    void setSearchPercentage(int percentage);
    void setSearchMessage(const UString& text);
    // The service list's post-scan operations, keeping encrypted services as the preferences say.
    virtual void allScansDone();

    bool isScanning() const { return m_scanning; }
    bool cancelledByPower() const { return m_cancelledByPower; }
    bool isAutoScrolling() const { return m_autoScroll; }
    bool isAnimating() const { return m_animationTimer != nullptr; }
    int animationStep() const { return m_animationStep; }
    // The image of the animation that shows (182, 181, 180, 220 in turn), 0 when none does.
    int visibleAnimationImage() const;
    int numberOfFoundLines() const { return int(m_lines.size()); }
    int numberOfShownLines() const { return m_shown; }
    SVGBasicListBox& foundList() { return m_found; }
    SVGTextBox& searchMessage() { return m_message; }
    SVGTextBox& waitLabel() { return m_wait; }
    SVGProgressBar& progressBar() { return m_progress; }
    SVGTextBox& percentLabel(bool high) { return high ? m_percentHigh : m_percentLow; }
    DemoServiceList& serviceList() { return m_serviceList; }

protected:
    // Asks 805; true on "Yes".
    virtual bool confirmCancel();

private:
    void showCollectedLines();
    void showAnimationStep();
    void stopAnimation();
    bool onCancelKey(bool power);

    DemoServiceList& m_serviceList;
    int m_batch;
    std::vector<UString> m_lines;
    int m_shown = 0;
    bool m_autoScroll = true;
    bool m_scanning = false;
    bool m_cancelledByPower = false;
    int m_percentage = 0;
    UString m_waitText;
    int m_animationStep = 0;
    UITimerHandle* m_animationTimer = nullptr;
    SVGBasicListBox m_found;
    SVGTextBox m_message;
    SVGTextBox m_wait;
    SVGProgressBar m_progress;
    SVGTextBox m_percentLow;
    SVGTextBox m_percentHigh;
    SVGImage m_animation[ANIMATION_STEPS];
};

#endif
