// GotoServiceDialog: channel number entry (layout 78 "DialogGoToService.svg") opened by a digit
// key, which becomes the first digit. The title (string 917 "Enter channel number") sits in
// "dialogTitle", the digits typed in "serviceNumber" (at most MAX_DIGITS, further digits are
// ignored). Each digit restarts a 1500 ms timer (id 1); "select" or the timer ends the dialog with
// the view index of the service with that channel number, -1 when the view holds none; "exit"
// gives -1; "power" gives -1 and is pushed to the front of the UI queue. Other keys are consumed.
// UI thread only.
#ifndef APP_GOTOSERVICEDIALOG_H
#define APP_GOTOSERVICEDIALOG_H

#include "porting/system/zaz_keys.h"
#include "app/OneShotTimer.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

class ServiceListView;
class UserPreferences;

class GotoServiceDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 78, TITLE_STRING = 917, DIGIT_TIMER_ID = 1, DIGIT_TIMEOUT_MS = 1500, MAX_DIGITS = 4, NOT_FOUND = -1 };

    GotoServiceDialog(UIFramework& framework, SVGContext& context, ZAZ_keypressId firstDigit, ServiceListView* view, UserPreferences& preferences);
    ~GotoServiceDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    // The view index of a channel number in the view, -1 when none.
    int viewIndexOfNumber(int number) const;
    // The wait after a digit (DIGIT_TIMEOUT_MS unless set), from the next digit on.
    void setDigitTimeout(unsigned ms) { m_timeoutMs = ms; }
    const std::string& digits() const { return m_digits; }
    bool isTimerArmed() const { return m_timer.isArmed(); }
    SVGTextBox& numberBox() { return m_number; }
    SVGTextBox& titleBox() { return m_title; }

private:
    bool addDigit(ZAZ_keypressId key);
    void finish();

    ZAZ_keypressId m_firstDigit;
    ServiceListView* m_view;
    SVGTextBox m_title;
    SVGTextBox m_number;
    std::string m_digits;
    OneShotTimer m_timer;
    unsigned m_timeoutMs = DIGIT_TIMEOUT_MS;
};

#endif
