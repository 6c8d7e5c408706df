// The message prompt run modally with keys at the simulated remote: one table of mode, focus
// change, keys, result, the focus seen before the keys and the texts drawn; the timed mode ends on
// its timer's message (delivered as the framework does when the 3000 ms are up); a width below the
// minimum is ignored; create and init then destroy leave the screen as before; the recording
// profile's record and stop messages, drawn whole and saved as PNGs.
#include "app/AutoMessagePrompt.h"
#include "app/AutoMessagePromptWithShowHide.h"
#include "app/UserPreferences.h"
#include "app/PleaseWaitDialog.h"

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

const char* const kText = "Delete the recording?";

struct PromptRun {
    PromptRun(AppScreenRun& run, AutoMessagePrompt::MessageMode mode, bool focusLeft) : run(run) {
        run.run([&] {
            prompt.reset(new AutoMessagePrompt(run.ui(), *run.context, UString(kText), mode, nullptr));
            if (focusLeft) prompt->setFocusToLeft();
        });
        result = std::async(std::launch::async, [this] {
            int r = -100;
            this->run.screen.app->onUIThread([&] { r = prompt->doModal(); });
            return r;
        });
        opened = testsupport::waitFor([this] {
            bool running = false;
            this->run.run([&] { running = prompt->isRunning(); });
            return running;
        });
    }
    ~PromptRun() {
        if (result.valid()) {
            key(ZAZ_KEY_EXIT);
            result.wait();
        }
        run.run([&] { prompt.reset(); });
    }
    void key(int k) { run.ui().postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(k), &answers), true); }
    int end() {
        if (result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)) != std::future_status::ready) return -100;
        return result.get();
    }
    AppScreenRun& run;
    std::unique_ptr<AutoMessagePrompt> prompt;
    std::future<int> result;
    uiframeworktestsupport::CountingKeyResult answers;
    bool opened = false;
};

const int kTimerFires = -1;  // not a key: the prompt's timer message

TEST(AutoMessagePrompt, ModesButtonsResultsAndFocus) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        const char* what;
        AutoMessagePrompt::MessageMode mode;
        bool focusLeft;
        std::vector<int> keys;
        int focusFirst;  // the focused button's result before the keys
        int result;
        std::vector<std::string> drawn;  // the texts drawn, in reading order
    } cases[] = {
        {"OK", AutoMessagePrompt::OK_MESSAGE, false, {ZAZ_KEY_SELECT}, 1, 1, {kText, "OK"}},
        {"OK, arrows change nothing", AutoMessagePrompt::OK_MESSAGE, false, {ZAZ_KEY_LEFT, ZAZ_KEY_SELECT}, 1, 1, {kText, "OK"}},
        {"OK left by exit", AutoMessagePrompt::OK_MESSAGE, false, {ZAZ_KEY_EXIT}, 1, 0, {kText, "OK"}},
        {"Yes has the focus first", AutoMessagePrompt::YES_NO_MESSAGE, false, {ZAZ_KEY_SELECT}, 1, 1, {kText, "No", "Yes"}},
        {"No, the left button", AutoMessagePrompt::YES_NO_MESSAGE, false, {ZAZ_KEY_LEFT, ZAZ_KEY_SELECT}, 1, 2, {kText, "No", "Yes"}},
        {"back to Yes", AutoMessagePrompt::YES_NO_MESSAGE, false, {ZAZ_KEY_LEFT, ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 1, 1, {kText, "No", "Yes"}},
        {"setFocusToLeft focuses No", AutoMessagePrompt::YES_NO_MESSAGE, true, {ZAZ_KEY_SELECT}, 2, 2, {kText, "No", "Yes"}},
        {"Yes/No left by exit", AutoMessagePrompt::YES_NO_MESSAGE, false, {ZAZ_KEY_EXIT}, 1, 0, {kText, "No", "Yes"}},
        {"timed: select does nothing, the timer ends it", AutoMessagePrompt::TIMED_MESSAGE, false, {ZAZ_KEY_SELECT, kTimerFires}, 0, 0, {kText}},
        {"plain: only exit ends it", AutoMessagePrompt::PLAIN_MESSAGE, false, {ZAZ_KEY_SELECT, ZAZ_KEY_EXIT}, 0, 0, {kText}},
    };
    // The timed prompt's own 3 s never pass: on a loaded machine they could end it before the test
    // sees it open; the test delivers its timer's message itself.
    HeldTimerClock timers;
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        PromptRun p(run, c.mode, c.focusLeft);
        ASSERT_TRUE(p.opened) << c.what;
        run.run([&] {
            EXPECT_EQ(c.focusFirst, p.prompt->focusedButton()) << c.what;
            EXPECT_EQ(c.mode == AutoMessagePrompt::TIMED_MESSAGE, p.prompt->isTimerArmed()) << c.what << ": only mode 2 arms its timer";
            EXPECT_EQ(c.drawn, drawntexts::of(*p.prompt)) << c.what;
        });
        for (int k : c.keys) {
            if (k == kTimerFires) {
                run.run([&] {
                    UITimerMessage fired(p.prompt->targetHandle(), AutoMessagePrompt::TIMEOUT_TIMER_ID, nullptr);
                    EXPECT_TRUE(p.prompt->handleMessage(fired));
                });
            } else {
                p.key(k);
            }
        }
        EXPECT_EQ(c.result, p.end()) << c.what;
    }
}

TEST(AutoMessagePrompt, ShownWithoutModalLoopWidthAndDestroyLeavesTheScreen) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    std::unique_ptr<AutoMessagePrompt> narrow, wide;
    int layoutWidth = 0, narrowWidth = 0, wideWidth = 0;
    run.run([&] {
        narrow.reset(new AutoMessagePrompt(run.ui(), *run.context, UString("x"), AutoMessagePrompt::OK_MESSAGE, nullptr));
        narrow->setWidth(AutoMessagePrompt::MINIMUM_WIDTH - 1);
        ASSERT_TRUE(narrow->create());
        narrowWidth = narrow->getWindowRect().width();
        narrow->destroy();
        SVGDialog plain(run.ui(), *run.context, AutoMessagePrompt::LAYOUT);
        ASSERT_TRUE(plain.create());
        layoutWidth = plain.getWindowRect().width();
        plain.destroy();
    });
    EXPECT_EQ(layoutWidth, narrowWidth) << "a width below the minimum is ignored";
    std::string before = AppScreenRun::shot("prompt_before");
    ASSERT_TRUE(osdplanes::savePng(before));
    run.run([&] {
        wide.reset(new AutoMessagePrompt(run.ui(), *run.context, UString("Recording saved"), AutoMessagePrompt::YES_NO_MESSAGE, nullptr));
        wide->setWidth(AutoMessagePrompt::MINIMUM_WIDTH);
        ASSERT_TRUE(wide->create());
        wide->init();
        wideWidth = wide->getWindowRect().width();
        EXPECT_EQ((std::vector<std::string>{"Recording saved", "No", "Yes"}), drawntexts::of(*wide));
        EXPECT_FALSE(wide->isRunning()) << "shown without a modal loop";
    });
    EXPECT_EQ(int(AutoMessagePrompt::MINIMUM_WIDTH), wideWidth);
    std::string shown = AppScreenRun::shot("prompt_yes_no");
    ASSERT_TRUE(osdplanes::savePng(shown));
    // The panel is centred where the layout has it (its middle at x 640), with the text and the
    // focused "Yes" on the right; its frame closes on its right side (x 876 to 879) as on its left.
    EXPECT_TRUE(AppScreenRun::check(shown, {"420,505,860,675~14233a", "0,505,380,675!14233a", "430,520,850,551~f2f2f2", "650,620,850,660~f0a830",
                                            "400,570,402,650~6583b5*120", "876,570,880,650~6583b5*200"})) << shown;
    run.run([&] {
        wide->destroy();
        EXPECT_FALSE(wide->isTimerArmed());
        EXPECT_TRUE(drawntexts::of(*wide).empty()) << drawntexts::joined(drawntexts::of(*wide));
    });
    std::string after = AppScreenRun::shot("prompt_after");
    ASSERT_TRUE(osdplanes::savePng(after));
    EXPECT_TRUE(AppScreenRun::check(after, {"0,0,1280,720!14233a", "0,0,1280,720!f2f2f2"})) << after << ": the plane as before";
    EXPECT_TRUE(AppScreenRun::check(before, {"0,0,1280,720!14233a"})) << before;
    run.run([&] {
        narrow.reset();
        wide.reset();
    });
}

// The table's texts written for several lines (a line feed and a carriage return between them)
// are shown line by line: the first in the title band, the others under it in the body, as many
// as it holds above the buttons (what it cannot hold goes on its last line).
TEST(AutoMessagePrompt, ATextOfSeveralLinesIsShownLineByLine) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Recording saved", {"Recording saved"}},
        {"No channels have been added yet. \n\rPlease go to the Installation menu to add channels.",
         {"No channels have been added yet.", "Please go to the Installation menu to add channels."}},
        {"This will delete all manual timers starting at\n\r12:30.\n\rDo you wish to continue?",
         {"This will delete all manual timers starting at", "12:30.", "Do you wish to continue?"}},
        {"\n\r  first\r\n\r\nsecond \n\r", {"first", "second"}},
        {"\n\r", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const UString& line : AutoMessagePrompt::linesOf(UString(c.text))) lines.push_back(line.charArray());
        EXPECT_EQ(c.lines, lines) << c.text;
    }

    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    std::unique_ptr<AutoMessagePrompt> prompt;
    run.run([&] {
        // String 275, the first-time installation's notice of a missing network: its three lines.
        prompt.reset(new AutoMessagePrompt(run.ui(), *run.context, 275, AutoMessagePrompt::OK_MESSAGE, nullptr));
        ASSERT_TRUE(prompt->create());
        EXPECT_EQ((std::vector<std::string>{"No network connection.", "Please connect your network cable",
                                            "and check the Menu>Settings>IP Settings dialog.", "OK"}),
                  drawntexts::of(*prompt));
        EXPECT_EQ(2u, prompt->bodyLineCount());
    });
    std::string shown = AppScreenRun::shot("prompt_no_network");
    ASSERT_TRUE(osdplanes::savePng(shown));
    // Light text in the title band and on each of the body's two lines, between the band's edge
    // (y 564) and "OK" (from y 620), none under the buttons' top.
    EXPECT_TRUE(AppScreenRun::check(shown, {"100,520,1180,551~f2f2f2*40", "100,566,1180,591~f2f2f2*40", "100,592,1180,618~f2f2f2*40"})) << shown;
    run.run([&] {
        prompt->destroy();
        EXPECT_TRUE(drawntexts::of(*prompt).empty()) << drawntexts::joined(drawntexts::of(*prompt));
        // Three lines on the narrowest "Yes"/"No" prompt: the same lines, across its own width.
        prompt.reset(new AutoMessagePrompt(run.ui(), *run.context, UString("First\n\rSecond\n\rThird"), AutoMessagePrompt::YES_NO_MESSAGE, nullptr));
        prompt->setWidth(AutoMessagePrompt::MINIMUM_WIDTH);
        ASSERT_TRUE(prompt->create());
        EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third", "No", "Yes"}), drawntexts::of(*prompt));
    });
    std::string narrow = AppScreenRun::shot("prompt_lines_narrow");
    ASSERT_TRUE(osdplanes::savePng(narrow));
    // The prompt grows upwards (its top edge at y 491, its bottom at 680 as the layout has it); the
    // title band (y 503 to 550) keeps its height; the frame closes on both sides and at the bottom;
    // the lines stand above the buttons (from y 629).
    EXPECT_TRUE(AppScreenRun::check(narrow, {"420,491,860,495~6583b5*300", "420,676,860,680~6583b5*300", "420,503,860,510~22477a*1000",
                                             "420,543,860,550~22477a*1000", "400,500,402,670~6583b5*250", "876,500,880,670~6583b5*300",
                                             "420,556,860,587~f2f2f2*20", "420,587,860,618~f2f2f2*20", "0,0,1280,489!6583b5"}))
        << narrow;
    run.run([&] {
        prompt->destroy();
        prompt.reset();
    });
}

// The recording profile's record and stop messages, each drawn as the DVR helper shows it (its
// mode's buttons; the stop questions built of two strings around a name), saved as a PNG and
// read back by the screen checker: the texts whole, in the prompt's title band and body, and the
// buttons of the mode.
TEST(AutoMessagePrompt, TheRecordingProfilesRecordAndStopMessages) {
    struct Case {
        const char* shot;
        int stringId;  // -1: the text below
        const char* text;
        AutoMessagePrompt::MessageMode mode;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"fp_stop_recording", -1, "Stop recording Garden Hour?", AutoMessagePrompt::YES_NO_MESSAGE, {"Stop recording Garden Hour?", "No", "Yes"}},
        {"fp_stop_recording_on", -1, "Stop recording on Quolt One HD?", AutoMessagePrompt::YES_NO_MESSAGE,
         {"Stop recording on Quolt One HD?", "No", "Yes"}},
        {"fp_already_scheduled", 230, nullptr, AutoMessagePrompt::OK_MESSAGE, {"This programme is already scheduled for recording.", "OK"}},
        {"fp_schedule_error", 154, nullptr, AutoMessagePrompt::OK_MESSAGE, {"An unexpected error prevented the timer from being scheduled.", "OK"}},
        {"fp_drive_failed", 296, nullptr, AutoMessagePrompt::OK_MESSAGE,
         {"Hard drive initialisation failed.  Recording and playback functions are disabled.", "OK"}},
        {"fp_ended", 418, nullptr, AutoMessagePrompt::OK_MESSAGE, {"A timer cannot be scheduled for a programme that has already ended.", "OK"}},
        {"fp_over_24_hours", 558, nullptr, AutoMessagePrompt::OK_MESSAGE, {"Recording time exceeds 24hrs. Unable to schedule recording.", "OK"}},
        {"fp_already_recorded", 1119, nullptr, AutoMessagePrompt::OK_MESSAGE,
         {"This programme has already been recorded. Press the Library button to view existing recordings.", "OK"}},
        {"fp_channel_recorded", 68, nullptr, AutoMessagePrompt::OK_MESSAGE,
         {"This channel is already being recorded. Another recording cannot be started.", "OK"}},
        {"fp_channel_recorded_timed", 68, nullptr, AutoMessagePrompt::TIMED_MESSAGE,
         {"This channel is already being recorded. Another recording cannot be started."}},
        {"fp_no_recording_in_playback", 124, nullptr, AutoMessagePrompt::TIMED_MESSAGE, {"Recording is not possible during playback."}},
        // The conflict dialog's: red with no other broadcast to offer, and saving with a conflict left.
        {"fp_no_alternatives", 951, nullptr, AutoMessagePrompt::TIMED_MESSAGE, {"There aren't any alternative events."}},
        {"fp_still_conflicts", 995, nullptr, AutoMessagePrompt::TIMED_MESSAGE, {"There are still conflicts!"}},
    };
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        std::unique_ptr<AutoMessagePrompt> prompt;
        std::vector<std::string> drawn;
        run.run([&] {
            prompt.reset(c.stringId >= 0 ? new AutoMessagePrompt(run.ui(), *run.context, c.stringId, c.mode, nullptr)
                                         : new AutoMessagePrompt(run.ui(), *run.context, UString(c.text), c.mode, nullptr));
            ASSERT_TRUE(prompt->create());
            drawn = drawntexts::of(*prompt);
        });
        // A long text is broken into lines: all of them together are the whole text.
        std::string joined;
        size_t texts = drawn.size() - (c.mode == AutoMessagePrompt::OK_MESSAGE ? 1 : c.mode == AutoMessagePrompt::YES_NO_MESSAGE ? 2 : 0);
        for (size_t i = 0; i < texts; ++i) joined += (joined.empty() || joined.back() == ' ' ? "" : " ") + drawn[i];
        std::vector<std::string> got = {joined};
        got.insert(got.end(), drawn.begin() + long(texts), drawn.end());
        EXPECT_EQ(c.drawn, got);
        const std::string shot = AppScreenRun::shot(c.shot);
        ASSERT_TRUE(osdplanes::savePng(shot));
        // Light text in the title band, within the screen's middle; nothing drawn at the top.
        EXPECT_TRUE(AppScreenRun::check(shot, {"100,480,1180,640~f2f2f2*40", "0,0,1280,400!f2f2f2"})) << shot;
        run.run([&] {
            prompt->destroy();
            prompt.reset();
        });
    }
}

TEST(PleaseWaitDialog, ShownWhileItLivesWithoutTimer) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    std::unique_ptr<PleaseWaitDialog> wait;
    run.run([&] {
        wait.reset(new PleaseWaitDialog(run.ui(), *run.context));
        EXPECT_TRUE(wait->prompt().isCreated());
        EXPECT_FALSE(wait->prompt().isRunning());
        EXPECT_FALSE(wait->prompt().isTimerArmed()) << "it stays until it is destroyed";
        EXPECT_EQ(std::vector<std::string>{"Please wait..."}, drawntexts::of(wait->prompt()));
    });
    std::string shown = AppScreenRun::shot("please_wait");
    ASSERT_TRUE(osdplanes::savePng(shown));
    EXPECT_TRUE(AppScreenRun::check(shown, {"82,502,1198,678~14233a", "104,520,1176,551~f2f2f2"})) << shown;
    run.run([&] { wait.reset(); });
    std::string gone = AppScreenRun::shot("please_wait_gone");
    ASSERT_TRUE(osdplanes::savePng(gone));
    EXPECT_TRUE(AppScreenRun::check(gone, {"0,0,1280,720!14233a"})) << gone;
}

TEST(AutoMessagePromptWithShowHide, HideEndsTheRunningPromptWithZero) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    std::unique_ptr<AutoMessagePromptWithShowHide> prompt;
    run.run([&] {
        prompt.reset(new AutoMessagePromptWithShowHide(run.ui(), *run.context, preferences, 719, AutoMessagePrompt::PLAIN_MESSAGE));
        EXPECT_FALSE(prompt->isShowing());
    });
    std::future<int> result = std::async(std::launch::async, [&] {
        int r = -100;
        run.screen.app->onUIThread([&] { r = prompt->doModal(); });
        return r;
    });
    ASSERT_TRUE(testsupport::waitFor([&] {
        bool running = false;
        run.run([&] { running = prompt->isRunning() && prompt->isShowing(); });
        return running;
    }));
    run.run([&] { prompt->hide(); });
    ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)));
    EXPECT_EQ(0, result.get());
    run.run([&] {
        EXPECT_FALSE(prompt->isShowing());
        prompt->create();
        EXPECT_TRUE(prompt->isShowing()) << "shown without a modal loop";
        prompt->hide();
        EXPECT_FALSE(prompt->isShowing());
        prompt.reset();
    });
}

}  // namespace
