// Channel number entry run with keys at the simulated remote over a real service list (the test
// broadcast of the service view tests scanned into the application's list) and a TV view of it:
// one table of digits, the digit timer's message (delivered as the framework delivers it when the
// 1500 ms are up), select, exit and power, with the view index each gives and the digits drawn.
#include "app/GotoServiceDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/BuiltServiceListView.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kGotoTimerFires = -1;  // not a key: the digit timer's message
const unsigned kGotoLongWaitMs = 600000;

TEST(GotoServiceDialog, DigitsSelectOrTheTimerGiveTheViewIndexOrMinusOne) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    servicelistviewstest::ScannedBox box(store);
    ASSERT_TRUE(box.made);
    box.scanAll();
    // A view of the television services only (LCN 1 "BBC ONE", 50 "HD One", 60 "Pay TV").
    BuiltServiceListView view(box.services);
    for (const char* name : {"BBC ONE", "HD One", "Pay TV"}) view.appendService(box.indexOf(name));
    view.sortView();
    ASSERT_EQ(3, view.size());
    auto at = [&](const char* name) { return view.getViewIndex(box.indexOf(name)); };
    const int d0 = ZAZ_KEY_ZERO;
    struct Case {
        const char* what;
        int first;
        std::vector<int> keys;
        const char* digits;  // shown before the last key
        int result;
        bool relayed;
    } cases[] = {
        {"5, 0, then the timer", d0 + 5, {d0, kGotoTimerFires}, "50", at("HD One"), false},
        {"1 and select at once", d0 + 1, {ZAZ_KEY_SELECT}, "1", at("BBC ONE"), false},
        {"6, 0, select", d0 + 6, {d0, ZAZ_KEY_SELECT}, "60", at("Pay TV"), false},
        {"a number outside the view", d0 + 7, {d0, d0 + 4, ZAZ_KEY_SELECT}, "704", -1, false},
        {"a number of no service", d0 + 9, {kGotoTimerFires}, "9", -1, false},
        {"at most four digits", d0, {d0, d0 + 5, d0, d0 + 1, ZAZ_KEY_SELECT}, "0050", at("HD One"), false},
        {"other keys are consumed", d0 + 1, {ZAZ_KEY_UP, ZAZ_KEY_SELECT}, "1", at("BBC ONE"), false},
        {"exit", d0 + 1, {ZAZ_KEY_EXIT}, "1", -1, false},
        {"power leaves and is relayed", d0 + 5, {ZAZ_KEY_POWER}, "5", -1, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        std::unique_ptr<GotoServiceDialog> dialog;
        run.run([&] {
            dialog.reset(new GotoServiceDialog(run.ui(), *run.context, ZAZ_keypressId(c.first), &view, preferences));
            // Only the delivered timer message ends it, however slow the machine.
            dialog->setDigitTimeout(kGotoLongWaitMs);
        });
        appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        run.run([&] {
            EXPECT_EQ(1u, dialog->digits().size()) << c.what << ": the first key is the first digit";
            EXPECT_TRUE(dialog->isTimerArmed()) << c.what;
        });
        for (size_t i = 0; i < c.keys.size(); ++i) {
            if (i + 1 == c.keys.size()) {
                run.run([&] {
                    EXPECT_EQ(c.digits, dialog->digits()) << c.what;
                    EXPECT_EQ((std::vector<std::string>{"Enter channel number", c.digits}), drawntexts::of(*dialog)) << c.what;
                });
            }
            if (c.keys[i] == kGotoTimerFires) {
                run.run([&] {
                    UITimerMessage fired(dialog->targetHandle(), GotoServiceDialog::DIGIT_TIMER_ID, nullptr);
                    EXPECT_TRUE(dialog->handleMessage(fired));
                });
            } else {
                m.key(c.keys[i]);
            }
        }
        EXPECT_EQ(c.result, m.end()) << c.what;
        EXPECT_EQ(c.relayed, m.appSawKey(ZAZ_KEY_POWER)) << c.what;
        run.run([&] {
            EXPECT_FALSE(dialog->isTimerArmed());
            dialog.reset();
        });
    }
}

TEST(GotoServiceDialog, ShowsTheTitleAndTheDigits) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    std::unique_ptr<GotoServiceDialog> dialog;
    run.run([&] {
        dialog.reset(new GotoServiceDialog(run.ui(), *run.context, ZAZ_keypressId(ZAZ_KEY_ZERO + 4), nullptr, preferences));
        dialog->setDigitTimeout(kGotoLongWaitMs);
    });
    appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
    ASSERT_TRUE(m.opened);
    m.key(ZAZ_KEY_ZERO + 2);
    run.run([&] {
        EXPECT_EQ((std::vector<std::string>{"Enter channel number", "42"}), drawntexts::of(*dialog));
        EXPECT_EQ(std::vector<std::string>{"42"}, drawntexts::of(dialog->numberBox()));
    });
    std::string shot = AppScreenRun::shot("goto_service");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // A small panel in the middle: the title, the digits under it, nothing of it further down.
    EXPECT_TRUE(AppScreenRun::check(shot, {"442,292,838,428~14233a", "464,310,816,341~f2f2f2", "464,366,804,398~f2f2f2", "0,440,1280,720!14233a"})) << shot;
    m.key(ZAZ_KEY_SELECT);
    EXPECT_EQ(-1, m.end()) << "without a view no number is found";
    run.run([&] { dialog.reset(); });
}

}  // namespace
