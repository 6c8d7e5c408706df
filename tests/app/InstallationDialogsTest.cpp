// The first-time installation's steps driven by keys at the remote: the TV type step's codes
// (read from the settings) as one table, its "select" and "power", the HDMI step applying the
// resolution to the simulated output and leaving everything as it was on a refused change, and the
// privacy step's focus table, cookie choice, question and ignored power key, with its notice drawn.
#include "app/DemoResourceStrings.h"
#include "app/InstallationHDMIResolutionDialog.h"
#include "app/InstallationTVTypeDialog.h"
#include "app/PrivacySettingsDialog.h"
#include "app/UserPreferences.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/HdmiOutput.h"
#include "porting/media/zaz_hdmi_private.h"
#include "profile/ProfileAccessors.h"

#include "tests/app/InstallWorld.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using installtest::InstallModal;
using installtest::InstallWorld;

// The digits of a number, as keys.
std::vector<int> tvTypeDigitKeys(const std::string& digits) {
    std::vector<int> keys;
    for (char c : digits) keys.push_back(c == 'L' ? ZAZ_KEY_LEFT : c == 'R' ? ZAZ_KEY_RIGHT : ZAZ_KEY_ZERO + (c - '0'));
    return keys;
}

TEST(InstallationTVTypeDialog, CodesTypedAtTheRemote) {
    // The codes come from the settings; each case gives its own.
    struct Case {
        const char* what;
        int hiddenCode, pin;
        const char* keys;  // digits, L "left", R "right"
        int result;        // -100: still open
    } cases[] = {
        {"the hidden code", 1357, 2468024, "1357", 3},
        {"the hidden code after other digits", 1357, 2468024, "9981357", 3},
        {"the test-menu PIN", 1357, 2468024, "2468024", 4},
        {"the PIN after other digits", 1357, 2468024, "112468024", 4},
        {"left restarts the code", 1357, 2468024, "13L57", -100},
        {"right restarts the code", 1357, 2468024, "246R8024", -100},
        {"digits that match nothing", 1357, 2468024, "1356", -100},
        {"both codes complete on one key: the PIN wins", 8024, 2468024, "2468024", 4},
        {"a code setting of 0 opens nothing", 0, 2468024, "0000", -100},
    };
    for (const Case& c : cases) {
        ProfileImageBuilder software("swprofile");
        software.setNumber("Config/HiddenConfiguration", "Code", c.hiddenCode);
        software.setNumber("Config/TestMenu", "Pin", c.pin);
        AttachedSoftwareProfile profile(software);
        ASSERT_TRUE(profile.attached);
        ASSERT_EQ(c.hiddenCode, Profile_GetHiddenConfigurationCode()) << "the test reads the code from the settings";
        InstallWorld w;
        ASSERT_TRUE(w.ready);
        std::unique_ptr<InstallationTVTypeDialog> dialog;
        w.run.run([&] { dialog.reset(new InstallationTVTypeDialog(w.run.ui(), *w.run.context, *w.preferences, *w.manager, *w.manager->getTuner())); });
        {
            InstallModal modal(w.run, *dialog);
            ASSERT_TRUE(modal.opened) << c.what;
            for (int k : tvTypeDigitKeys(c.keys)) modal.key(k);
            modal.settle();
            if (c.result == -100) {
                EXPECT_FALSE(modal.ended()) << c.what;
            } else {
                EXPECT_EQ(c.result, modal.end()) << c.what;
            }
        }
        w.run.run([&] { dialog.reset(); });
    }
}

TEST(InstallationTVTypeDialog, SelectPowerAndTheAspectRatio) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;
        unsigned ratio;  // the preference afterwards
    } cases[] = {
        {"select at once keeps the stored ratio", {ZAZ_KEY_SELECT}, 1, 0},
        {"right shows and stores widescreen", {ZAZ_KEY_LEFT, ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 1, 1},
        {"power", {ZAZ_KEY_POWER}, 0, 0},
    };
    bool shot = false;
    for (const Case& c : cases) {
        InstallWorld w;
        ASSERT_TRUE(w.ready);
        w.run.run([&] { w.preferences->setTVAspectRatio(0); });
        std::unique_ptr<InstallationTVTypeDialog> dialog;
        w.run.run([&] { dialog.reset(new InstallationTVTypeDialog(w.run.ui(), *w.run.context, *w.preferences, *w.manager, *w.manager->getTuner())); });
        {
            InstallModal modal(w.run, *dialog);
            ASSERT_TRUE(modal.opened) << c.what;
            w.run.run([&] {
                EXPECT_STREQ("WIDESCREEN 16:9", dialog->chooser().getSelectedItemText().charArray()) << c.what;
                EXPECT_STREQ("First time installation", dialog->title().getText().charArray());
                EXPECT_STREQ("Welcome!", dialog->welcomeLabel().getText().charArray());
            });
            if (!shot) {
                std::string path = AppScreenRun::shot("installation_tv_type");
                ASSERT_TRUE(osdplanes::savePng(path));
                // The texts; each key's icon on the row of the text that tells what it does (the
                // icon's grey body left of "to choose TV type", then of "to continue").
                EXPECT_TRUE(AppScreenRun::check(path, {"0,0,1280,720~f2f2f2", "266,312,298,332~5a6270*300", "340,310,470,334~f2f2f2",
                                                       "266,360,298,380~5a6270*300", "340,358,430,382~f2f2f2"}))
                    << path;
                shot = true;
            }
            for (int k : c.keys) modal.key(k);
            EXPECT_EQ(c.result, modal.end()) << c.what;
        }
        w.run.run([&] {
            EXPECT_EQ(c.ratio, w.preferences->getTVAspectRatio()) << c.what;
            dialog.reset();
        });
    }
}

// The HDMI step over the screen's control interface; refuse: every change is refused.
class InstallHdmiOnOutput : public InstallationHDMIResolutionDialog {
public:
    InstallHdmiOnOutput(InstallWorld& w, bool refuse)
        : InstallationHDMIResolutionDialog(w.run.ui(), *w.run.context, *w.preferences, w.app), api(*w.run.screen.facade), refuse(refuse) {}
    unsigned currentResolution() override { return unsigned(api.getCurrentHDMIOutputResolution()); }
    int setResolution(unsigned resolution, bool keepSound, bool check) override {
        ++changes;
        return refuse ? -1 : api.setHdmiOutputResolution(ZAZ_HDMIOutputResolution(resolution), keepSound, check);
    }
    IVRAControlInterface& api;
    bool refuse;
    int changes = 0;
};

// A sink on the simulated HDMI output that takes 576p, 720p, 1080i and 1080p; the output is
// switched off again at the end.
struct InstallHdmiSink {
    InstallHdmiSink() {
        ZAZ_HDMIInit();
        zaz_hdmi_reset_for_test();
        hdmi_output()->reset();
        HdmiOutput::Status s = {};
        s.connected = true;
        s.maxPcmChannels = 2;
        s.hdmiReceiver = true;
        for (int format : {25, 27, 32, 35}) s.videoFormatSupported[format] = true;
        s.preferredVideoFormat = 35;
        hdmi_output()->attachSink(s);
        zaz_hdmi_on_off(1);
    }
    ~InstallHdmiSink() {
        zaz_hdmi_reset_for_test();
        ChipNotifier::instance().waitIdle();
        hdmi_output()->reset();
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
    }
};

TEST(InstallationHDMIResolutionDialog, LeftRightApplyOrLeaveAllAsItWas) {
    for (bool refuse : {false, true}) {
        InstallWorld w;
        ASSERT_TRUE(w.ready);
        InstallHdmiSink sink;
        IVRAControlInterface& api = *w.run.screen.facade;
        ASSERT_EQ(0, api.setHdmiOutputResolution(ZAZ_HDMIOutputResolution(4), false, true)) << "the output starts at 720p";
        std::unique_ptr<InstallHdmiOnOutput> dialog;
        w.run.run([&] { dialog.reset(new InstallHdmiOnOutput(w, refuse)); });
        InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened);
        w.run.run([&] {
            EXPECT_STREQ("HDMI 720p", dialog->chooser().getSelectedItemText().charArray());
            EXPECT_EQ(4u, w.preferences->getHDMIOutputResolution()) << "the output's resolution is kept as the preference";
        });
        modal.key(ZAZ_KEY_RIGHT);
        modal.settle();
        w.run.run([&] {
            EXPECT_EQ(1, dialog->changes);
            unsigned expected = refuse ? 4u : 8u;
            EXPECT_EQ(expected, unsigned(api.getCurrentHDMIOutputResolution())) << refuse;
            EXPECT_EQ(expected, w.preferences->getHDMIOutputResolution()) << refuse;
            EXPECT_EQ(int(expected), dialog->chooser().getSelectedItemId()) << refuse << ": the chooser shows the output's";
        });
        modal.key(ZAZ_KEY_SELECT);
        EXPECT_EQ(1, modal.end());
        w.run.run([&] {
            EXPECT_STREQ("            Please wait while your settings are updated...", dialog->chooseLabel().getText().charArray());
            dialog.reset();
        });
    }
}

// The HDMI step over an output model that answers 2 ("not supported") whenever it is asked to
// check: the question opens with "No" focused; "Yes" applies the resolution unchecked and stores
// it, "No" leaves output, chooser and preferences as they were.
class InstallHdmiUnsupported : public InstallHdmiOnOutput {
public:
    explicit InstallHdmiUnsupported(InstallWorld& w) : InstallHdmiOnOutput(w, false) {}
    int setResolution(unsigned resolution, bool keepSound, bool check) override {
        checks.push_back(check);
        return check ? CHANGE_NOT_SUPPORTED : api.setHdmiOutputResolution(ZAZ_HDMIOutputResolution(resolution), keepSound, false);
    }
    std::vector<bool> checks;
};

TEST(InstallationHDMIResolutionDialog, AnUnsupportedResolutionIsAppliedOnlyWhenConfirmed) {
    struct Case {
        const char* answer;
        std::vector<int> promptKeys;
        std::vector<bool> checks;  // of the calls made
        unsigned resolution;       // of the output, the preference and the chooser afterwards
    } cases[] = {
        {"No (focused first)", {ZAZ_KEY_SELECT}, {true}, 4},
        {"Yes", {ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, {true, false}, 8},
    };
    for (const Case& c : cases) {
        InstallWorld w;
        ASSERT_TRUE(w.ready);
        InstallHdmiSink sink;
        IVRAControlInterface& api = *w.run.screen.facade;
        ASSERT_EQ(0, api.setHdmiOutputResolution(ZAZ_HDMIOutputResolution(4), false, true)) << "the output starts at 720p";
        std::unique_ptr<InstallHdmiUnsupported> dialog;
        w.run.run([&] { dialog.reset(new InstallHdmiUnsupported(w)); });
        InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened);
        modal.key(ZAZ_KEY_RIGHT);
        for (int k : c.promptKeys) modal.key(k);
        modal.settle();
        w.run.run([&] {
            EXPECT_EQ(c.checks, dialog->checks) << c.answer;
            EXPECT_EQ(c.resolution, unsigned(api.getCurrentHDMIOutputResolution())) << c.answer;
            EXPECT_EQ(c.resolution, w.preferences->getHDMIOutputResolution()) << c.answer;
            EXPECT_EQ(int(c.resolution), dialog->chooser().getSelectedItemId()) << c.answer;
        });
        modal.key(ZAZ_KEY_SELECT);
        EXPECT_EQ(1, modal.end()) << c.answer;
        w.run.run([&] { dialog.reset(); });
    }
}

TEST(PrivacySettingsDialog, FocusTable) {
    using F = PrivacySettingsDialog::Focus;
    const F T = PrivacySettingsDialog::FOCUS_TEXT, ON = PrivacySettingsDialog::FOCUS_ON, OFF = PrivacySettingsDialog::FOCUS_OFF,
            OK = PrivacySettingsDialog::FOCUS_OK;
    struct Case {
        int key;
        F from, to;
    } cases[] = {
        {ZAZ_KEY_LEFT, T, ON},   {ZAZ_KEY_LEFT, ON, T},   {ZAZ_KEY_LEFT, OFF, ON},  {ZAZ_KEY_LEFT, OK, T},
        {ZAZ_KEY_RIGHT, T, ON},  {ZAZ_KEY_RIGHT, ON, OFF}, {ZAZ_KEY_RIGHT, OFF, T}, {ZAZ_KEY_RIGHT, OK, T},
        {ZAZ_KEY_UP, T, T},      {ZAZ_KEY_UP, ON, OK},     {ZAZ_KEY_UP, OFF, OK},   {ZAZ_KEY_UP, OK, ON},
        {ZAZ_KEY_DOWN, T, T},    {ZAZ_KEY_DOWN, ON, OK},   {ZAZ_KEY_DOWN, OFF, OK}, {ZAZ_KEY_DOWN, OK, ON},
    };
    for (const Case& c : cases) EXPECT_EQ(c.to, PrivacySettingsDialog::focusAfter(c.from, c.key)) << c.key << " from " << int(c.from);
}


TEST(PrivacySettingsDialog, KeysCookiesAndTheNotice) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    // The cookie notice's 3 s never pass by themselves: "exit" is what takes it down, however
    // slowly a loaded machine handles the keys.
    HeldTimerClock timers;
    InstallWorld w;
    ASSERT_TRUE(w.ready);
    std::unique_ptr<PrivacySettingsDialog> dialog;
    w.run.run([&] { dialog.reset(new PrivacySettingsDialog(w.run.ui(), *w.run.context, w.app, *w.preferences, true)); });
    {
        InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened);
        w.run.run([&] {
            EXPECT_EQ(PrivacySettingsDialog::FOCUS_ON, dialog->focus());
            std::string notice = dialog->informationText().getText().charArray();
            EXPECT_EQ(0u, notice.find("Pradik will use cookies")) << notice;
            EXPECT_NE(std::string::npos, notice.find("user\xE2\x80\x99s Twitter")) << "the table's 0x92 is drawn as an apostrophe";
            const DemoResourceStrings::Entry* entry = DemoResourceStrings::find(PrivacySettingsDialog::NOTICE_STRING);
            ASSERT_NE(nullptr, entry);
            EXPECT_NE(nullptr, std::strstr(entry->text, "user\x92" "s")) << "the table keeps the byte";
            EXPECT_STREQ("On", dialog->onButton().getText().charArray());
            EXPECT_STREQ("Off", dialog->offButton().getText().charArray());
            EXPECT_STREQ("OK", dialog->okButton().getText().charArray());
        });
        std::string shot = AppScreenRun::shot("installation_privacy");
        ASSERT_TRUE(osdplanes::savePng(shot));
        // The texts drawn; the "Off" button whole, its bottom edge drawn (the buttons' design is 40 high).
        EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~f2f2f2", "400,572,860,578~6f8fc4*600"})) << shot;
        // Power is ignored during the installation.
        modal.key(ZAZ_KEY_POWER);
        modal.settle();
        EXPECT_FALSE(modal.ended());
        // "Off": stored and written, the message (taken down with "exit"), then "OK" has the focus.
        modal.key(ZAZ_KEY_RIGHT);
        modal.key(ZAZ_KEY_SELECT);
        modal.key(ZAZ_KEY_EXIT);
        modal.settle();
        w.run.run([&] {
            EXPECT_FALSE(w.preferences->cookiePreference());
            EXPECT_EQ(PrivacySettingsDialog::FOCUS_OK, dialog->focus());
        });
        // "OK" with cookies off asks; "No" (left of "Yes") keeps the dialog with "OK" focused.
        modal.key(ZAZ_KEY_SELECT);
        modal.key(ZAZ_KEY_LEFT);
        modal.key(ZAZ_KEY_SELECT);
        modal.settle();
        EXPECT_FALSE(modal.ended());
        w.run.run([&] { EXPECT_EQ(PrivacySettingsDialog::FOCUS_OK, dialog->focus()); });
        // Up from "OK" reaches "On", then "exit" is ignored and "menu" leaves with -2.
        modal.key(ZAZ_KEY_UP);
        modal.key(ZAZ_KEY_EXIT);
        modal.settle();
        EXPECT_FALSE(modal.ended());
        w.run.run([&] { EXPECT_EQ(PrivacySettingsDialog::FOCUS_ON, dialog->focus()); });
        modal.key(557);
        EXPECT_EQ(-2, modal.end());
    }
    // Outside the installation: "On", then "OK" ends with 0 without a question; power ends with 0.
    for (bool viaPower : {false, true}) {
        w.run.run([&] { dialog.reset(new PrivacySettingsDialog(w.run.ui(), *w.run.context, w.app, *w.preferences, false)); });
        InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened);
        if (viaPower) {
            modal.key(ZAZ_KEY_POWER);
        } else {
            modal.key(ZAZ_KEY_SELECT);
            modal.key(ZAZ_KEY_EXIT);
            modal.key(ZAZ_KEY_SELECT);
        }
        EXPECT_EQ(0, modal.end()) << viaPower;
        if (!viaPower) w.run.run([&] { EXPECT_TRUE(w.preferences->cookiePreference()); });
    }
    w.run.run([&] { dialog.reset(); });
}

}  // namespace
