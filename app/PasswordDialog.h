// PasswordDialog: the four-digit PIN entry over layout 89. The title (string 953 "Type PIN" when
// none is given) sits in the title place, the digits typed show as "*" below it. doModal() gives 1
// when "select" confirms the user's PIN; a wrong PIN shows "Wrong PIN" (string 903) for 2000 ms,
// then gives 0; "exit" gives 0, and so do 20000 ms without a digit. Keys other than digits,
// "select" and "exit" are consumed. UI thread only.
#ifndef APP_PASSWORDDIALOG_H
#define APP_PASSWORDDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

class UserPreferences;
struct UITimerHandle;

class PasswordDialog : public SVGDialog {
public:
    enum : int {
        LAYOUT = 89,
        DEFAULT_TITLE_STRING = 953,
        WRONG_PIN_STRING = 903,
        PIN_LENGTH = 4,
        IDLE_TIMER_ID = 1,
        WRONG_PIN_TIMER_ID = 2,
        IDLE_TIMEOUT_MS = 20000,
        WRONG_PIN_SHOWN_MS = 2000,
    };

    // The PIN is checked against the user's PIN in the preferences.
    PasswordDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, const char* title);
    ~PasswordDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    const std::string& digits() const { return m_digits; }
    bool isShowingWrongPin() const { return m_wrongPin; }
    bool isIdleTimerArmed() const { return m_idleTimer != nullptr; }
    SVGTextBox& titleBox() { return m_title; }
    SVGTextBox& digitsBox() { return m_entry; }

private:
    void armIdleTimer();
    void stopTimers();
    void showDigits();

    UserPreferences& m_preferences;
    UString m_titleText;
    SVGTextBox m_title;
    SVGTextBox m_entry;
    std::string m_digits;
    bool m_wrongPin = false;
    UITimerHandle* m_idleTimer = nullptr;
    UITimerHandle* m_wrongPinTimer = nullptr;
};

#endif
