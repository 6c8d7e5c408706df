// InstallationHDMIResolutionDialog: the HDMI output resolution step of the first-time
// installation on a widescreen TV (layout 283 "DialogInstallationHdmiResolution.svg"): "HDMI 576p",
// "720p", "1080i" or "1080p" in a chooser that starts on the resolution the output has now.
//
// "left"/"right" step the chooser and apply the resolution to the output at once; when the output
// takes it (0) it is stored in the preferences and written. A refused change steps the chooser back
// to the output's resolution and stores nothing, so output and preferences stay as they were. An
// answer of 2 (not supported) asks whether to continue anyway ("No" focused): "Yes" applies it
// without the check and stores it when taken, "No" steps back. "select" hides the chooser, shows
// the please-wait line, writes the preferences and ends with 1; "power" ends with 0. Other keys
// are consumed. UI thread only.
#ifndef APP_INSTALLATIONHDMIRESOLUTIONDIALOG_H
#define APP_INSTALLATIONHDMIRESOLUTIONDIALOG_H

#include "app/InstallationStepDialog.h"

class DemoApp;
class UserPreferences;

class InstallationHDMIResolutionDialog : public InstallationStepDialog {
public:
    enum : int {
        LAYOUT = 283,
        WELCOME_STRING = 367,
        CHOOSE_STRING = 625,
        PLEASE_WAIT_STRING = 957,
        EMPTY_STRING = 395,
        NOT_SUPPORTED_STRING = 818,
        RESULT_POWER = 0,
        RESULT_OK = 1
    };
    // The middleware's answers to a change.
    enum : int { CHANGE_DONE = 0, CHANGE_NOT_SUPPORTED = 2 };

    InstallationHDMIResolutionDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoApp& app);
    ~InstallationHDMIResolutionDialog() override;

    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;

    unsigned chosenResolution() const { return m_chosen; }

protected:
    // The output's resolution now, and a change of it (the application's, by default).
    virtual unsigned currentResolution();
    virtual int setResolution(unsigned resolution, bool keepSound, bool checkSupport);
    // Asks whether to keep an unsupported resolution; true on "Yes".
    virtual bool confirmUnsupported();

private:
    void onLeftRight(const UIAnyMessage& key);

    UserPreferences& m_preferences;
    DemoApp& m_app;
    unsigned m_chosen = 0;
    bool m_constructed = false;
};

#endif
