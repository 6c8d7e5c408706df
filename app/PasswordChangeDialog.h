// PasswordChangeDialog: sets a new four-digit user PIN (layout 90). The PIN is typed into "New
// PIN", then again into "Confirm"; the fourth confirmation digit shows the result for 2000 ms
// ("PIN changed" after storing the new PIN in the preferences, in memory only; "Codes don't
// match" leaving the PIN as it was), then the dialog closes by itself. Every digit shows as "*".
// "exit"/"menu" leave and pass "menu" on, "previous"/"back" leave, "power" leaves and passes
// itself on; "info" and "mute" go to the parent window. doModal() gives 0. UI thread only.
#ifndef APP_PASSWORDCHANGEDIALOG_H
#define APP_PASSWORDCHANGEDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

class UserPreferences;
class UIKeyPressMessage;
struct UITimerHandle;

class PasswordChangeDialog : public SVGDialog {
public:
    enum : int {
        LAYOUT = 90,
        // The title: the parental settings' "Set PIN" row that opens the dialog.
        TITLE_STRING = 202,
        NEW_PIN_STRING = 1000,
        CONFIRM_STRING = 656,
        PIN_CHANGED_STRING = 622,
        NO_MATCH_STRING = 283,
        PIN_LENGTH = 4,
        CLOSE_TIMER_ID = 0,
        RESULT_SHOWN_MS = 2000,
    };

    PasswordChangeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, UIWindow& parent);
    ~PasswordChangeDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    void destroy() override;

    bool isShowingResult() const { return m_closeTimer != nullptr; }
    // How long the result shows (RESULT_SHOWN_MS unless set), from the next result on.
    void setResultTime(unsigned ms) { m_resultMs = ms; }
    SVGTextEntryBox& newPinBox() { return m_newPin; }
    SVGTextEntryBox& confirmBox() { return m_confirm; }
    SVGTextBox& resultBox() { return m_result; }
    SVGTextBox& titleBox() { return m_title; }

private:
    bool onDigitPress(const UIKeyPressMessage& key);
    bool comparePasswords();
    bool onMenuPress();
    bool onPrevPress();
    bool relayKeypressAndExit(const UIKeyPressMessage& key);
    bool onDisappearTimer();
    void stopTimer();

    UserPreferences& m_preferences;
    UIWindow& m_parent;
    int m_digitCount = 0;
    unsigned char m_newDigits[PIN_LENGTH];
    unsigned char m_confirmDigits[PIN_LENGTH];
    UITimerHandle* m_closeTimer = nullptr;
    unsigned m_resultMs = RESULT_SHOWN_MS;
    SVGTextBox m_title;
    SVGTextBox m_newLabel;
    SVGTextEntryBox m_newPin;
    SVGTextBox m_confirmLabel;
    SVGTextEntryBox m_confirm;
    SVGTextBox m_result;
};

#endif
