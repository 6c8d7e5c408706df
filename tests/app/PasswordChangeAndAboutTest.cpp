// The PIN change dialog and the About screen run modally with keys at the simulated remote: the
// PIN typed twice (agreeing or not), the result drawn until its time passes on the UI timers'
// clock, and what the preferences keep, the keys that leave and those passed to the parent window
// or the application below; the About text put together from the resource table and the keys
// that close it. Screens are saved and read with PIL.
#include "app/AboutInfoDialog.h"
#include "app/PasswordChangeDialog.h"
#include "app/UserPreferences.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIWindow.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kPinChangeMenu = 557, kPinChangeBack = 620, kPinChangeInfo = 556, kPinChangeMute = 546, kPinChangePower = 543;
// Not a key: the result's time passes on the UI timers' clock once the result shows.
const int kPinChangeCloses = -1;
// How long the result shows in the test: far longer than any run, so only the timer service's
// clock, moved on by the test, closes it.
const unsigned kPinChangeResultMs = 3600000;

// The parental settings window below: records the keys passed to it.
class PinChangeParent : public UIWindow {
public:
    explicit PinChangeParent(UIFramework& framework) : UIWindow(framework) {}
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() == UIKeyPressMessage::MessageType) keys.push_back(int(static_cast<const UIKeyPressMessage&>(message).key()));
        return true;
    }
    std::vector<int> keys;
};

std::string pinChangeText(const SVGTextBox& box) { return box.getText().isEmpty() ? "" : box.getText().charArray(); }

TEST(PasswordChangeDialog, TwoEntriesAgreeOrNot) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    const int d = ZAZ_KEY_ZERO;
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string pin;      // in the preferences afterwards
        std::string result;   // the result text, empty when none shows
        int appKey;           // a key the application receives after the dialog, 0 none
        std::vector<int> parentKeys;
    } cases[] = {
        {"the same twice", {d + 1, d + 2, d + 3, d + 4, d + 1, d + 2, d + 3, d + 4, kPinChangeCloses}, "1234", "PIN changed", 0, {}},
        {"the old PIN again", {d, d, d, d, d, d, d, d, kPinChangeCloses}, "0000", "PIN changed", 0, {}},
        {"different entries", {d + 1, d + 2, d + 3, d + 4, d + 1, d + 2, d + 4, d + 3, kPinChangeCloses}, "0000", "Codes don't match", 0, {}},
        {"keys ignored while the result shows", {d + 5, d + 5, d + 5, d + 5, d + 5, d + 5, d + 5, d + 5, ZAZ_KEY_EXIT, d + 1, kPinChangeCloses}, "5555", "PIN changed", 0, {}},
        {"exit passes menu on", {d + 1, d + 2, ZAZ_KEY_EXIT}, "0000", "", kPinChangeMenu, {}},
        {"back leaves", {d + 1, d + 2, d + 3, d + 4, d + 9, kPinChangeBack}, "0000", "", 0, {}},
        {"power leaves and passes on", {d + 1, kPinChangePower}, "0000", "", kPinChangePower, {}},
        {"info and mute go to the parent", {kPinChangeInfo, kPinChangeMute, ZAZ_KEY_EXIT}, "0000", "", kPinChangeMenu, {kPinChangeInfo, kPinChangeMute}},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        apptest::PreferencesControl control;
        UserPreferences preferences(control.facade);
        preferences.initialise();
        // As under the configuration menu, which writes the preferences when it closes.
        preferences.deferWrites(true);
        std::unique_ptr<PinChangeParent> parent;
        std::unique_ptr<PasswordChangeDialog> dialog;
        run.run([&] {
            parent.reset(new PinChangeParent(run.ui()));
            dialog.reset(new PasswordChangeDialog(run.ui(), *run.context, preferences, *parent));
            dialog->setResultTime(kPinChangeResultMs);
        });
        {
            appscreen::AppModalRun modal(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
            ASSERT_TRUE(modal.opened) << c.what;
            run.run([&] {
                EXPECT_FALSE(dialog->resultBox().isVisible()) << c.what;
                EXPECT_TRUE(dialog->newPinBox().gotFocus()) << c.what;
            });
            for (size_t i = 0; i < c.keys.size(); ++i) {
                int k = c.keys[i];
                if (k == kPinChangeCloses) {
                    EXPECT_TRUE(testsupport::waitFor([&] {
                        bool shown = false;
                        run.run([&] { shown = dialog->isShowingResult(); });
                        return shown;
                    })) << c.what;
                    if (&c == &cases[0]) {
                        std::string shot = AppScreenRun::shot("pin_change_result");
                        ASSERT_TRUE(osdplanes::savePng(shot));
                        // The result band at the foot of the dialog; the entry rows above are gone;
                        // the title band at its head.
                        EXPECT_TRUE(AppScreenRun::check(shot, {"264,402,1003,434~f0a830", "250,205,1030,398!f0a830", "252,142,1028,190~22477a*5000@8"}))
                            << shot;
                    }
                    run.run([&] {
                        EXPECT_EQ(c.result, pinChangeText(dialog->resultBox())) << c.what;
                        EXPECT_EQ((std::vector<std::string>{"Set PIN", c.result}), drawntexts::of(*dialog)) << c.what << ": the title and the result alone";
                        EXPECT_TRUE(dialog->resultBox().isVisible()) << c.what;
                        EXPECT_FALSE(dialog->newPinBox().isVisible()) << c.what;
                        EXPECT_TRUE(dialog->isRunning()) << c.what << ": the result stays until its time is up";
                    });
                    ASSERT_TRUE(QuoltTimerAdvance(kPinChangeResultMs)) << c.what;
                } else {
                    modal.key(k);
                }
                if (&c == &cases[0] && i == 1) {
                    // Two digits typed: they show as stars, never as digits.
                    modal.settle();
                    run.run([&] {
                        EXPECT_STREQ("**", dialog->newPinBox().getFormattedText().charArray());
                        EXPECT_EQ(std::vector<std::string>{"**"}, drawntexts::of(dialog->newPinBox()));
                    });
                }
            }
            EXPECT_EQ(0, modal.end()) << c.what;
            if (c.appKey != 0) {
                EXPECT_TRUE(modal.appSawKey(c.appKey)) << c.what;
            }
            if (c.appKey == kPinChangeMenu) {
                EXPECT_FALSE(modal.appSawKey(ZAZ_KEY_EXIT)) << c.what << ": exit becomes menu";
            }
        }
        EXPECT_EQ(c.pin, preferences.getUserPin()) << c.what;
        EXPECT_EQ(0, control.storage.writes) << c.what << ": the PIN is kept in memory; the menu writes it";
        run.run([&] {
            EXPECT_EQ(c.parentKeys, parent->keys) << c.what;
            dialog.reset();
            parent.reset();
        });
    }
}

TEST(AboutInfoDialog, TextIsTheNoticesAndKeysClose) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        int key;
        int result;
        bool passedOn;
    } cases[] = {{kPinChangePower, 1, false}, {ZAZ_KEY_SELECT, 1, false}, {kPinChangeBack, 1, false}, {kPinChangeMenu, 2, true}, {ZAZ_KEY_EXIT, 2, true}};
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        apptest::PreferencesControl control;
        UserPreferences preferences(control.facade);
        std::unique_ptr<AboutInfoDialog> dialog;
        run.run([&] { dialog.reset(new AboutInfoDialog(run.ui(), *run.context, preferences)); });
        {
            appscreen::AppModalRun modal(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
            ASSERT_TRUE(modal.opened);
            if (&c == &cases[0]) {
                run.run([&] {
                    std::string text = dialog->textBox().getText().charArray();
                    std::string expected;
                    for (int id : {1062, 144, 405, 144, 1094, 144, 341, 61, 349, 924, 58, 144, 904, 144, 876, 144, 499, 144, 73, 144, 1166, 144, 236, 239, 272, 144})
                        expected += run.ui().resourceManager()->lookupString(id).charArray();
                    EXPECT_EQ(expected, text);
                    EXPECT_EQ(0u, text.find("Third Party License Information:"));
                    for (const char* name : {"zlib", "libpng", "FreeType", "Independent JPEG Group", "OpenSSL", "libcurl", "libxml2", "FFmpeg"})
                        EXPECT_NE(std::string::npos, text.find(name)) << name;
                    EXPECT_GT(dialog->textBox().getNumberOfLinesOfText(), int(AboutInfoDialog::VISIBLE_LINES));
                });
                modal.key(ZAZ_KEY_DOWN);
                modal.settle();
                std::string shot = AppScreenRun::shot("about");
                ASSERT_TRUE(osdplanes::savePng(shot));
                // The text box fills the frame under the title, down to its foot, in a text box's
                // dark ground; the only orange is its scroll bar's thumb at the right, which the
                // focus colour all over the box used to hide.
                EXPECT_TRUE(AppScreenRun::check(shot, {"60,100,1180,440~14233a*50000@8", "60,600,1180,670~14233a*20000@8", "60,100,1180,670!f0a830",
                                                       "1190,100,1230,680~f0a830*500", "40,690,1240,720!f0a830"}))
                    << shot;
            }
            modal.key(c.key);
            EXPECT_EQ(c.result, modal.end()) << c.key;
            EXPECT_EQ(c.passedOn, modal.appSawKey(c.key)) << c.key;
        }
        run.run([&] { dialog.reset(); });
    }
}

}  // namespace
