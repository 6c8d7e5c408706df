// GotoFileDialog: the media browser's jump to a numbered file: up to three digits, the first the key
// that opened it; ends with the number entered ("select", or 1.5 s after the last digit) or -1
// when left ("exit"; "power" is passed on to the application). Layout 78 "DialogGoToService.svg".
// UI thread only.
#ifndef APP_MEDIABROWSER_GOTOFILEDIALOG_H
#define APP_MEDIABROWSER_GOTOFILEDIALOG_H

#include "app/OneShotTimer.h"
#include "app/SVGWidgetDialog.h"
#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

class GotoFileDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 78, TITLE_STRING = 1081, TIMER_ID = 1, DIGIT_TIMEOUT_MS = 1500, MAX_DIGITS = 3, LEFT = -1 };

    GotoFileDialog(UIFramework& framework, SVGContext& context, ZAZ_keypressId firstKey);
    ~GotoFileDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    int getEnteredNumber() const;
    const std::string& digits() const { return m_digits; }

private:
    bool addDigit(ZAZ_keypressId key);
    void traceDigits() const;
    void finish();

    ZAZ_keypressId m_firstKey;
    SVGTextBox m_title;
    SVGTextBox m_number;
    OneShotTimer m_timer;
    std::string m_digits;
};

#endif
