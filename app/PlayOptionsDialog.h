// PlayOptionsDialog: what can be done with the selected recording (layout 274
// "DialogPlayOptions.svg"): "Play from start" (0), "Resume" (1), "Play from offset" (2),
// "Manage chapters" (3), "Create archive" (4), one button under the other; OK ends with the
// focused button's id, menu, exit, previous and back with 6.
//
// OffsetPlaybackDialog: the minutes from which to play (layout 86 "DialogOffsetPlayBack.svg"):
// at most four digits ("0" at first); OK ends with the minutes, or -1 with "Cancel" focused.
//
// UI thread only.
#ifndef APP_PLAYOPTIONSDIALOG_H
#define APP_PLAYOPTIONSDIALOG_H

#include "app/ButtonColumnDialog.h"
#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <memory>
#include <string>
#include <vector>

class PlayOptionsDialog : public ButtonColumnDialog {
public:
    enum : int { LAYOUT = 274, TITLE_STRING = 901, CLOSED = 6 };
    enum : int { PLAY_FROM_START = 0, RESUME = 1, PLAY_FROM_OFFSET = 2, MANAGE_CHAPTERS = 3, CREATE_ARCHIVE = 4 };

    PlayOptionsDialog(UIFramework& framework, SVGContext& context);
    bool handleMessage(const UIAnyMessage& message) override;
    int focusedId() const { return ButtonColumnDialog::focusedId(CLOSED); }
};

class OffsetPlaybackDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 86, TITLE_STRING = 143, LABEL_STRING = 928, OK_STRING = 932, CANCEL_STRING = 264, MAX_DIGITS = 4 };

    OffsetPlaybackDialog(UIFramework& framework, SVGContext& context);
    ~OffsetPlaybackDialog() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }
    int enteredMinutes() const { return m_minutes; }
    const std::string& digits() const { return m_digits; }
    // The entry after a digit key: at most four digits, a leading "0" replaced.
    static std::string enter(const std::string& digits, char digit);

private:
    void focusCancel(bool cancel);

    SVGTextBox m_title;
    SVGTextBox m_label;
    SVGTextBox m_entry;
    SVGButton m_ok;
    SVGButton m_cancel;
    std::string m_digits = "0";
    int m_minutes = 0;
    bool m_cancelFocused = false;
};

#endif
