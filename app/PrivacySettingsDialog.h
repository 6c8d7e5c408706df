// PrivacySettingsDialog: the use of cookies by the portal services, the last step of the
// first-time installation (full-screen, layout 198 "DialogInstallationPrivacySettings.svg"): the
// "Use of Cookies" label with the "On" (focused first) and "Off" buttons, the privacy notice in a
// 14-line text box that scrolls while it has the focus, and "OK".
//
// Focus moves with "left", "right", "up" and "down" as focusAfter() tells; "up"/"down" on the
// notice scroll it. "select" on "On"/"Off" stores the cookie preference, writes the preferences, shows
// "Cookie enabled"/"Cookie disabled" for 3 s and moves the focus to "OK"; on "OK" the dialog ends
// with 0, after asking "Cookie disabled. Do you want to continue?" when cookies are off ("No"
// keeps it open with "OK" focused). "menu" and "back" end it with -2; "epg", "timers", "playlist"
// and "exit" are ignored; "power" ends it with 0 unless the dialog was made to ignore it (the
// first-time installation). Other keys are the full-screen dialog's. UI thread only.
#ifndef APP_PRIVACYSETTINGSDIALOG_H
#define APP_PRIVACYSETTINGSDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGTextBox.h"

class DemoApp;
class UIKeyPressMessage;

class PrivacySettingsDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 198,
        TITLE_STRING = 388,
        COOKIES_LABEL_STRING = 1133,
        ON_STRING = 937,
        OFF_STRING = 613,
        OK_STRING = 1178,
        NOTICE_STRING = 324,
        NOTICE_LINES = 14,
        ENABLED_STRING = 1162,
        DISABLED_STRING = 809,
        CONTINUE_QUESTION_STRING = 514,
        BUTTON_ALIGNMENT = 5,
        RESULT_MENU = -2
    };
    // The widget that has the focus.
    enum Focus : int { FOCUS_NONE = -1, FOCUS_TEXT = 0, FOCUS_ON = 1, FOCUS_OFF = 2, FOCUS_OK = 3 };

    PrivacySettingsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences, bool ignorePower);
    ~PrivacySettingsDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    // The widget that takes the focus from `from` on a key of left, right, up or down (the notice
    // keeps it on up and down, to scroll).
    static Focus focusAfter(Focus from, int key);

    void drawInfoFields();
    void unFocusAllItems();
    void updateHelp();
    bool onIgnoreKey() { return true; }
    bool onExitKey();

    Focus focus() const { return m_focus; }
    SVGTextBox& informationText() { return m_information; }
    SVGButton& onButton() { return m_on; }
    SVGButton& offButton() { return m_off; }
    SVGButton& okButton() { return m_ok; }

protected:
    // The short message after "On"/"Off" (3 s, no button), and the question before leaving with
    // cookies off (true unless "No").
    virtual void showCookieMessage(int stringId);
    virtual bool confirmContinueWithoutCookies();

private:
    void setFocusTo(Focus focus);
    void onSelect();
    void chooseCookies(bool on);

    DemoApp& m_app;
    bool m_ignorePower;
    Focus m_focus = FOCUS_NONE;
    SVGTextBox m_label;
    SVGButton m_on;
    SVGButton m_off;
    SVGButton m_ok;
    SVGTextBox m_information;
};

#endif
