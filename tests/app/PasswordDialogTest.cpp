// The PIN entry run modally with keys at the simulated remote: one table of keys and the timer
// messages the framework delivers when their time is up (the 2000 ms of "Wrong PIN", the 20000 ms
// without a digit), with the result each gives; the texts drawn (the title, a star per digit,
// "Wrong PIN") are read from the screen's retained text commands.
#include "app/PasswordDialog.h"
#include "app/UserPreferences.h"

#include "tests/app/AppScreenRun.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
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

// Not keys: the dialog's timer messages.
const int kPinWrongPinEnds = -2;
const int kPinIdleEnds = -1;
// Not a key: the digits typed so far show as one star each, never as digits.
const int kPinStarsShown = -3;

TEST(PasswordDialog, RightPinWrongPinLeavingAndIdle) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    const int d0 = ZAZ_KEY_ZERO;
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool wrongShown;  // "Wrong PIN" shows before the last step
        int result;
    } cases[] = {
        {"the user's PIN", {d0, d0, d0, d0, kPinStarsShown, ZAZ_KEY_SELECT}, false, 1},
        {"a wrong PIN, then its 2 s", {d0 + 1, d0 + 2, d0 + 3, kPinStarsShown, d0 + 4, ZAZ_KEY_SELECT, kPinWrongPinEnds}, true, 0},
        {"too short a PIN", {d0, d0, ZAZ_KEY_SELECT, kPinWrongPinEnds}, true, 0},
        {"keys while Wrong PIN shows are consumed", {d0 + 1, ZAZ_KEY_SELECT, ZAZ_KEY_EXIT, kPinWrongPinEnds}, true, 0},
        {"leaving", {d0, ZAZ_KEY_EXIT}, false, 0},
        {"20 s without a digit", {d0, kPinIdleEnds}, false, 0},
    };
    // The dialog's own 2 s and 20 s never pass: on a loaded machine "Wrong PIN" could end the
    // dialog before the test looks at it. The test delivers the timers' messages itself.
    HeldTimerClock timers;
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        std::unique_ptr<PasswordDialog> dialog;
        run.run([&] { dialog.reset(new PasswordDialog(run.ui(), *run.context, preferences, nullptr)); });
        std::future<int> result = std::async(std::launch::async, [&] {
            int r = -100;
            run.screen.app->onUIThread([&] { r = dialog->doModal(); });
            return r;
        });
        bool open = testsupport::waitFor([&] {
            bool running = false;
            run.run([&] { running = dialog->isRunning(); });
            return running;
        });
        ASSERT_TRUE(open) << c.what;
        run.run([&] {
            EXPECT_EQ(std::vector<std::string>{"Type PIN"}, drawntexts::of(*dialog)) << c.what;
            EXPECT_TRUE(dialog->isIdleTimerArmed()) << c.what;
        });
        uiframeworktestsupport::CountingKeyResult answers;
        size_t typed = 0;
        for (int k : c.keys) {
            if (k == kPinStarsShown) {
                EXPECT_TRUE(testsupport::waitFor([&] {
                    size_t n = 0;
                    run.run([&] { n = dialog->digits().size(); });
                    return n == typed;
                })) << c.what;
                run.run([&] { EXPECT_EQ((std::vector<std::string>{"Type PIN", std::string(typed, '*')}), drawntexts::of(*dialog)) << c.what; });
            } else if (k < 0) {
                if (k == kPinWrongPinEnds) {
                    // Wait for the keys before to be handled, then check what shows.
                    bool wrong = testsupport::waitFor([&] {
                        bool shown = false;
                        run.run([&] { shown = dialog->isShowingWrongPin(); });
                        return shown;
                    });
                    EXPECT_EQ(c.wrongShown, wrong) << c.what;
                    run.run([&] {
                        EXPECT_EQ((std::vector<std::string>{"Type PIN", "Wrong PIN"}), drawntexts::of(*dialog)) << c.what;
                        EXPECT_FALSE(dialog->isIdleTimerArmed()) << c.what;
                    });
                    if (c.keys.size() > 1 && std::string(c.what).find("consumed") != std::string::npos) {
                        run.run([&] { EXPECT_TRUE(dialog->isRunning()) << c.what << ": exit waits for the message's end"; });
                    }
                }
                int id = k == kPinWrongPinEnds ? PasswordDialog::WRONG_PIN_TIMER_ID : PasswordDialog::IDLE_TIMER_ID;
                // Deliver after the keys before it were handled.
                testsupport::waitFor([&] {
                    bool ready = false;
                    run.run([&] { ready = k == kPinWrongPinEnds || dialog->digits().size() > 0; });
                    return ready;
                });
                run.run([&] {
                    UITimerMessage fired(dialog->targetHandle(), id, nullptr);
                    EXPECT_TRUE(dialog->handleMessage(fired));
                });
            } else {
                if (k >= d0 && k <= d0 + 9) ++typed;
                run.ui().postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(k), &answers), true);
            }
        }
        ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs))) << c.what;
        EXPECT_EQ(c.result, result.get()) << c.what;
        run.run([&] { dialog.reset(); });
    }
}

}  // namespace
