// DateTimeBox: a one-line text box showing the current local time of the control interface's
// clock: mode 0 the time, 1 the date, 2 the date, a blank and the time (texts of
// TimeDateServices). The text is replaced only when it changed. A self-updating box re-arms a
// one-shot UI timer of 15000 ms at every update; the timer's message brings the next update. UI
// thread only.
#ifndef APP_DATETIMEBOX_H
#define APP_DATETIMEBOX_H

#include "svg_widgets_src/SVGTextBox.h"

struct UITimerHandle;

class DateTimeBox : public SVGTextBox {
public:
    enum DateTimeBoxMode { TIME = 0, DATE = 1, DATE_AND_TIME = 2 };
    enum : int { UPDATE_TIMER_ID = 1, UPDATE_PERIOD_MS = 15000 };

    DateTimeBox(UIFramework& framework, SVGContext& context, DateTimeBoxMode mode, bool selfUpdating);
    ~DateTimeBox() override;

    // SVGTextBox::create with an empty text and 1 visible line, then the first update.
    void create(int id, const IVRARect& rect, UIWindow* parent);
    bool handleMessage(const UIAnyMessage& message) override;
    // Stops the update timer, then destroys the box.
    void destroy() override;
    // Shows the current text (when it changed) and, self-updating, re-arms the timer.
    void update();
    DateTimeBoxMode mode() const { return m_mode; }
    // Whether the update timer is armed.
    bool isUpdatePending() const { return m_timer != nullptr; }

private:
    UString currentText();
    void stopTimer();

    DateTimeBoxMode m_mode;
    bool m_selfUpdating;
    UITimerHandle* m_timer = nullptr;
};

#endif
