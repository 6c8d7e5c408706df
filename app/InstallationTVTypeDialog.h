// InstallationTVTypeDialog: the first step of the first-time installation (layout 82
// "DialogInstallationTVType.svg"): "NORMAL 4:3" or "WIDESCREEN 16:9" (shown selected) in a chooser.
// init() sets the display scaling mode 4 and deselects the services of both video tuners, so the
// installation starts without a running service.
//
// Keys: "left"/"right" step the chooser and apply the chosen aspect ratio to the preferences at
// once; "select" hides the chooser, sets scaling mode 0 and ends with 1 (a "select" at once keeps
// the stored ratio); "power" ends with 0. Digits build a code (code x 10 + digit, kept modulo
// 10,000,000; "left"/"right" start it afresh): when its last four digits are the hidden
// configuration code (setting "Config/HiddenConfiguration" "Code") the dialog ends with 3, and when
// its last seven are the factory test-menu PIN (setting "Config/TestMenu" "Pin") with 4, which
// wins when one digit completes both. A code setting of 0 or out of range opens nothing. Every
// other key is consumed. UI thread only.
#ifndef APP_INSTALLATIONTVTYPEDIALOG_H
#define APP_INSTALLATIONTVTYPEDIALOG_H

#include "app/InstallationStepDialog.h"

class AnyAppTuner;
class AnyTunerManager;
class UIKeyPressMessage;
class UserPreferences;

class InstallationTVTypeDialog : public InstallationStepDialog {
public:
    enum : int {
        LAYOUT = 82,
        WELCOME_STRING = 633,
        CHOOSE_STRING = 475,
        NORMAL_STRING = 897,
        WIDESCREEN_STRING = 509,
        RESULT_POWER = 0,
        RESULT_OK = 1,
        RESULT_HIDDEN_CONFIGURATION = 3,
        RESULT_TEST_MENU = 4
    };

    InstallationTVTypeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyTunerManager& tunerManager,
                             AnyAppTuner& tuner);
    ~InstallationTVTypeDialog() override;

    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;
    void onDigitKey(int digit);

    int digitCode() const { return m_code; }

private:
    UserPreferences& m_preferences;
    AnyTunerManager& m_tunerManager;
    AnyAppTuner& m_tuner;
    int m_hiddenCode;
    int m_testMenuPin;
    int m_code = 0;
};

#endif
