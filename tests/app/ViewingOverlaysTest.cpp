// The overlays over the picture and the small choices, run with keys at the simulated remote:
// the modal base's loop and its ends, the options list's keys and results (both addButton forms,
// doMenu handing the result on), the volume bar with the preferences, the status icon with mute
// and its auto-hide timer (delivered as the framework delivers it when the 3000 ms are up), the
// service status message, and the subtitle and audio choices over a control of the test's own.
// Texts are checked as drawn (the retained text commands of the overlays' surfaces).
// Screens are saved and read with PIL.
#include "app/AudioChoiceDialog.h"
#include "app/ModalBase.h"
#include "app/OptionsListDialog.h"
#include "app/ServiceStatusMessageDialog.h"
#include "app/StatusIconOverlay.h"
#include "app/SubtitleChoiceDialog.h"
#include "app/UserPreferences.h"
#include "app/VolumeDialog.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UICloseMessageLoopsMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

using OverlayModalRun = appscreen::AppModalRun;

// Travels in the same int lists as the remote's keys, so the loop that walks the volume cases has
// to test for it before it sends anything; otherwise -1 would go out as a key press.
const int kOverlayTimerFires = -1;  // not a key: the dialog's timer message
// Ten minutes. The volume tests set it as the hide time so that the real timer cannot run out
// while keys are still being sent; the one case that wants the timer delivers its message by hand.
const unsigned kOverlayLongWaitMs = 600000;

// ModalBase with an init the test chooses; records the messages it was offered.
class OverlayTestModal : public ModalBase {
public:
    // The flag is fixed at construction because doModal() calls init() itself: true lets the loop
    // start, false makes doModal() return INIT_FAILED without the modal ever counting as running.
    OverlayTestModal(UIFramework& framework, bool initResult) : ModalBase(framework), m_initResult(initResult) {}
    bool init() override { return m_initResult; }
    bool m_initResult;
};

// Three ways out of the loop are run in turn: endModal() or the power key, the framework closing
// its nested loops, and an init() that refuses. Each has its own result value, so a caller can
// tell them apart.
TEST(ModalBase, RunsUntilEndModalPowerEndsItAndAFailedInitGivesMinusOne) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int endWith;  // endModal from the UI thread after the keys; 0 for none
        int result;
    } cases[] = {
        {"endModal gives its result", {ZAZ_KEY_SELECT, ZAZ_KEY_EXIT}, 7, 7},
        {"power ends it with -2", {ZAZ_KEY_SELECT, ZAZ_KEY_POWER}, 0, ModalBase::POWER_KEY},
    };
    // A new run for each case means the app's list of seen messages starts empty, so the count of
    // key messages below belongs to this case alone.
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        std::unique_ptr<OverlayTestModal> modal;
        // Dialogs are created, inspected and reset inside run.run(), which executes on the UI
        // thread, while the body of the test stays on its own thread.
        run.run([&] { modal.reset(new OverlayTestModal(run.ui(), true)); });
        // The first callable blocks for as long as the modal runs and its return value is what
        // m.end() gives later; the second tells when the loop is up. Since m is declared after
        // modal, an early return from a failed ASSERT destroys m before the object its lambdas
        // refer to.
        OverlayModalRun m(run, [&] { return modal->doModal(); }, [&] { return modal->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        for (int k : c.keys) m.key(k);
        // The keys have been seen once a command queued after them has run.
        run.run([] {});
        // Zero is the proof of consumption: neither SELECT nor EXIT nor POWER may get past the
        // modal to the app below. The cast keeps the comparison with 0 between signed values.
        int appKeysSeen = int(run.screen.app->seenOfType(UIKeyPressMessage::MessageType).size());
        EXPECT_EQ(0, appKeysSeen) << c.what << ": the modal target consumes every key";
        // Skipped for the power case, where the key itself has already ended the loop. In the
        // first case SELECT and EXIT must leave it running until endModal(7) is called.
        if (c.endWith != 0) {
            EXPECT_FALSE(m.ended()) << c.what << ": other keys do not end it";
            run.run([&] { modal->endModal(c.endWith); });
        }
        EXPECT_EQ(c.result, m.end()) << c.what;
        // Once the loop has ended, a timer message with an id the modal did not set must come back
        // unhandled. The reset is here so that the modal is destroyed on the UI thread while the
        // framework still exists.
        run.run([&] {
            EXPECT_FALSE(modal->isRunning());
            UITimerMessage other(modal->targetHandle(), 5, nullptr);
            EXPECT_FALSE(modal->handleMessage(other)) << "other messages get the default handling";
            modal.reset();
        });
    }
    {
        // The nested loops are closed: the pump stops and the loop gives -3.
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        std::unique_ptr<OverlayTestModal> modal;
        run.run([&] { modal.reset(new OverlayTestModal(run.ui(), true)); });
        OverlayModalRun m(run, [&] { return modal->doModal(); }, [&] { return modal->isRunning(); });
        ASSERT_TRUE(m.opened);
        // The message goes to the framework and not to the modal, so the loop ends without
        // endModal() or a key, and PUMP_STOPPED keeps that apart from a result the modal was
        // given.
        run.ui().postMessage(new UICloseMessageLoopsMessage(), true);
        EXPECT_EQ(ModalBase::PUMP_STOPPED, m.end());
        run.run([&] { modal.reset(); });
    }
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    // Starts at a value other than INIT_FAILED, so the check at the end fails if doModal() did not
    // deliver a result.
    int result = 0;
    // No modal run is needed here because a failed init() returns at once instead of looping. The
    // modal lives on the UI thread's stack, so it is created and destroyed there.
    run.screen.app->onUIThread([&] {
        OverlayTestModal failing(run.ui(), false);
        result = failing.doModal();
        EXPECT_FALSE(failing.isRunning());
    });
    EXPECT_EQ(ModalBase::INIT_FAILED, result);
}

// An options list that records what doMenu hands to handleResult.
class OverlayRecordingOptions : public OptionsListDialog {
public:
    // Only stores the choice. The buttons cannot be added from the base constructor, since a
    // virtual call made there would not reach this class's init().
    OverlayRecordingOptions(UIFramework& framework, SVGContext& context, bool withIds) : OptionsListDialog(framework, context, nullptr, OptionsListDialog::LAYOUT, OptionsListDialog::TITLE_STRING), m_withIds(withIds) {}
    // The base init() runs first and the rows are added to what it set up. The order of the
    // addButton() calls is the order on screen and gives the positions 0, 1 and 2.
    void init() override {
        OptionsListDialog::init();
        // Both forms: ids of the caller's, or the position.
        if (m_withIds) {
            // The ids 7, 9 and 11 differ from the positions 0, 1 and 2, so a list that returned
            // the position instead of the id would fail the cases.
            addButton(7, 1152);   // "Watch"
            addButton(9, 1164);   // "Play"
            addButton(11, 1155);  // "Start"
        } else {
            // With the text alone the row's position becomes its id: DOWN, DOWN, SELECT gives 2.
            addButton(1152);
            addButton(1164);
            addButton(1155);
        }
    }
    // The parameter is unsigned, so the -1 of a leave key arrives as the largest unsigned value.
    // The test converts its expected result in the same way before comparing.
    void handleResult(unsigned int result) override {
        handled = result;
        ++calls;
    }
    bool m_withIds;
    // No case expects this number, so finding it afterwards means that handleResult() was not
    // called.
    unsigned handled = 12345;
    int calls = 0;
};

// Each case sends its keys to a fresh list and checks the result twice: as the return value of
// doMenu() and as the value handed to handleResult(). For example, three DOWNs move the focus 0,
// 1, 2, 2, and SELECT then gives the third row's id, 11.
TEST(OptionsListDialog, SelectGivesTheIdLeaveKeysGiveMinusOneAndDoMenuHandsItOn) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        const char* what;
        bool withIds;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"select on the first", true, {ZAZ_KEY_SELECT}, 7},
        {"down, select", true, {ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 9},
        {"down stops at the last", true, {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 11},
        {"up stops at the first", true, {ZAZ_KEY_UP, ZAZ_KEY_SELECT}, 7},
        {"down, up", true, {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_UP, ZAZ_KEY_SELECT}, 9},
        {"position ids", false, {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 2},
        {"menu", true, {ZAZ_KEY_DOWN, 557}, -1},
        {"exit", true, {ZAZ_KEY_EXIT}, -1},
        {"previous", true, {561}, -1},
        {"back", false, {620}, -1},
        {"other keys are consumed", true, {ZAZ_KEY_ZERO + 3, 529, ZAZ_KEY_SELECT}, 7},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        std::unique_ptr<OverlayRecordingOptions> list;
        run.run([&] { list.reset(new OverlayRecordingOptions(run.ui(), *run.context, c.withIds)); });
        // Runs doMenu() and not doModal(), because doMenu() is the call that passes the result on
        // to handleResult().
        OverlayModalRun m(run, [&] { return list->doMenu(); }, [&] { return list->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        // A failed ASSERT inside a lambda leaves only that lambda, not the test, so the keys below
        // would still be sent.
        run.run([&] {
            ASSERT_EQ(3, list->numberOfButtons()) << c.what;
            EXPECT_EQ(0, list->focusedIndex()) << c.what;
        });
        for (int k : c.keys) m.key(k);
        EXPECT_EQ(c.result, m.end()) << c.what;
        run.run([&] {
            // Exactly one call, for the leave keys too: doMenu() reports -1 to handleResult() just
            // as it reports a chosen id, so an override has to expect it.
            EXPECT_EQ(1, list->calls) << c.what;
            EXPECT_EQ(unsigned(c.result), list->handled) << c.what;
            list.reset();
        });
    }
}

TEST(OptionsListDialog, DrawsTitleButtonsAndTheFocus) {
    // The return value is ignored on purpose of the rerun case: if the directory is there already,
    // mkdir() fails with EEXIST and leaves it as it is.
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    std::unique_ptr<OverlayRecordingOptions> list;
    run.run([&] { list.reset(new OverlayRecordingOptions(run.ui(), *run.context, true)); });
    OverlayModalRun m(run, [&] { return list->doMenu(); }, [&] { return list->isRunning(); });
    ASSERT_TRUE(m.opened);
    // Moves the focus off the first row, so that the picture shows the focus colour following the
    // key and not just a fixed first row.
    m.key(ZAZ_KEY_DOWN);
    run.run([&] {
        EXPECT_EQ(1, list->focusedIndex());
        EXPECT_EQ((std::vector<std::string>{" Event Options ", "Watch", "Play", "Start"}), drawntexts::of(*list));
        // Rows are counted from 0, so 2 is the last one; an index past the end gives a null
        // pointer instead of failing.
        ASSERT_NE(nullptr, list->button(2));
        EXPECT_EQ(std::vector<std::string>{"Play"}, drawntexts::of(*list->button(1)));
        EXPECT_EQ(nullptr, list->button(3));
    });
    std::string shot = AppScreenRun::shot("options_list");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Three rows from "bgTextbox" (y 206, as high as the button's design, 40, and 8 apart); the
    // second has the focus colour; the last is whole, its bottom edge drawn.
    EXPECT_TRUE(AppScreenRun::check(shot, {"242,132,1038,588~14233a", "264,150,1016,181~f2f2f2", "264,254,1004,294~f0a830", "264,206,1004,246!f0a830",
                                           "264,302,1004,342!f0a830", "400,336,860,342~6f8fc4*300"}))
        << shot;
    m.key(ZAZ_KEY_EXIT);
    EXPECT_EQ(-1, m.end());
    // The screen is composed again once a command after the loop's end has run.
    run.run([] {});
    std::string gone = AppScreenRun::shot("options_list_gone");
    ASSERT_TRUE(osdplanes::savePng(gone));
    // The panel's colour must be gone from the whole 1280 by 720 screen, not just from the area
    // the list covered.
    EXPECT_TRUE(AppScreenRun::check(gone, {"0,0,1280,720!14233a"})) << gone;
    run.run([&] { list.reset(); });
}

// The key that opens the dialog already counts as the first step. In the timer case the start is
// raised by the opening key and two more, then lowered once: 1 + 1 + 1 - 1 = 2 steps.
TEST(VolumeDialog, VolumeKeysMoveTheBarWithThePreferencesAndOnlyRaisingUnmutes) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    const int up = 544, down = 545;
    struct Case {
        const char* what;
        bool startMuted;
        int openKey;
        std::vector<int> keys;
        int steps;  // volume steps from the start
        bool muted;
        bool relayed;  // the last key reaches the screen below
    } cases[] = {
        {"up opens one step up", false, up, {ZAZ_KEY_EXIT}, 1, false, false},
        {"down opens one step down", false, down, {ZAZ_KEY_SELECT}, -1, false, false},
        {"more keys, then its timer", false, up, {up, up, down, kOverlayTimerFires}, 2, false, false},
        {"raising unmutes", true, up, {ZAZ_KEY_EXIT}, 1, false, false},
        {"lowering keeps mute", true, down, {down, ZAZ_KEY_EXIT}, -2, true, false},
        {"another key closes it and is relayed", false, up, {547}, 1, false, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        // Mute is switched on before the dialog exists, so whatever changes it afterwards is the
        // dialog's handling of the keys.
        if (c.startMuted) preferences.toggleMute();
        int start = int(preferences.getVolume());
        // Keeps the cases away from the ends of the range, where a step could be cut short. The
        // lowest point reached is two steps below the start and the highest three above it, before
        // the timer case goes back down to two.
        ASSERT_GE(start, 2 * UserPreferences::VOLUME_STEP) << c.what;
        ASSERT_LE(start, UserPreferences::MAXIMUM_VOLUME - 3 * UserPreferences::VOLUME_STEP) << c.what;
        std::unique_ptr<VolumeDialog> volume;
        run.run([&] {
            volume.reset(new VolumeDialog(run.ui(), *run.context, preferences, ZAZ_keypressId(c.openKey)));
            // Only the delivered timer message ends it, however slow the machine.
            volume->setHideTime(kOverlayLongWaitMs);
        });
        OverlayModalRun m(run, [&] { return volume->doModal(); }, [&] { return volume->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        for (int k : c.keys) {
            if (k == kOverlayTimerFires) {
                // Checked here because the dialog is still open: queued after the earlier keys,
                // this runs when they have been handled, and the timer message at its end closes
                // the bar.
                run.run([&] {
                    EXPECT_TRUE(volume->isHideTimerArmed()) << c.what;
                    EXPECT_EQ(unsigned(start + 2 * UserPreferences::VOLUME_STEP), volume->bar().getPercentage()) << c.what << ": the bar follows";
                    EXPECT_EQ(std::vector<std::string>{"Volume " + std::to_string(start + 2 * UserPreferences::VOLUME_STEP)}, drawntexts::of(*volume))
                        << c.what << ": the value follows";
                    // Built by hand with the dialog's own target and timer id, which is what lets
                    // handleMessage() recognise it and return true.
                    UITimerMessage fired(volume->targetHandle(), VolumeDialog::HIDE_TIMER_ID, nullptr);
                    EXPECT_TRUE(volume->handleMessage(fired));
                });
            } else {
                m.key(k);
            }
        }
        // Every way of closing in the table, by EXIT, SELECT, the timer or a relayed key, gives
        // the same result 0.
        EXPECT_EQ(0, m.end()) << c.what;
        // Worked out in signed numbers because steps can be negative; converted to unsigned only
        // for the comparison.
        int expected = start + c.steps * UserPreferences::VOLUME_STEP;
        EXPECT_EQ(unsigned(expected), preferences.getVolume()) << c.what;
        EXPECT_EQ(c.muted, preferences.isMuted()) << c.what;
        // The mute state is read from the facade as well as from the preferences, so a change that
        // stayed in the preferences alone would show up.
        EXPECT_EQ(c.muted, run.screen.facade->isMuted()) << c.what;
        // EXIT and SELECT close the bar but are not passed on; 547 closes it and does reach the
        // app. In the timer case the last entry is -1, which was not sent as a key, so false is
        // expected there too.
        EXPECT_EQ(c.relayed, m.appSawKey(c.keys.back())) << c.what;
        run.run([&] { volume.reset(); });
    }
}

TEST(VolumeDialog, ShowsTheBarAndTheValue) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    std::unique_ptr<VolumeDialog> volume;
    run.run([&] {
        volume.reset(new VolumeDialog(run.ui(), *run.context, preferences, ZAZ_keypressId(544)));
        volume->setHideTime(kOverlayLongWaitMs);
    });
    OverlayModalRun m(run, [&] { return volume->doModal(); }, [&] { return volume->isRunning(); });
    ASSERT_TRUE(m.opened);
    // Filled on the UI thread and compared on the test's own, so the dialog is read only where it
    // lives.
    unsigned shown = 0;
    std::vector<std::string> drawn;
    run.run([&] {
        shown = volume->bar().getPercentage();
        drawn = drawntexts::of(*volume);
    });
    // The opening key has raised the volume by one step before this point, so the bar and the text
    // must show the new value and not the one the preferences started with.
    EXPECT_EQ(preferences.getVolume(), shown);
    EXPECT_EQ(std::vector<std::string>{"Volume " + std::to_string(preferences.getVolume())}, drawn);
    std::string shot = AppScreenRun::shot("volume");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"82,502,1198,678~14233a", "104,520,1176,551~f2f2f2"})) << shot;
    m.key(ZAZ_KEY_EXIT);
    EXPECT_EQ(0, m.end());
    run.run([&] { volume.reset(); });
}

class OverlayArchiving : public AnyStatusIconOwner {
public:
    // The overlay asks its owner this before it shows an icon; the test flips the field to change
    // the answer between two calls.
    bool isArchiving() override { return archiving; }
    bool archiving = false;
};

// The mute key opens no loop, so handleKeyPress() can be called directly on the UI thread and
// returns at once. A muted state keeps its icon with no timer; the icon for unmuting arms the
// timer and goes when it fires.
TEST(StatusIconOverlay, MuteKeyTogglesTheIconAndAnAutoHideIconGoesOnItsTimer) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    OverlayArchiving owner;
    std::unique_ptr<StatusIconOverlay> overlay;
    run.run([&] {
        // The owner is passed as a pointer and is declared before the overlay, so it outlives it.
        overlay.reset(new StatusIconOverlay(run.ui(), *run.context, preferences, &owner));
        EXPECT_TRUE(overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(546))));
        EXPECT_TRUE(preferences.isMuted());
        EXPECT_EQ(StatusIconOverlay::MUTE_ON_IMAGE, overlay->shownImage());
        EXPECT_FALSE(overlay->isAutoHideArmed()) << "the mute icon stays while muted";
        // False tells the caller that the key was not taken and may be handled elsewhere.
        EXPECT_FALSE(overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(ZAZ_KEY_SELECT))));
    });
    std::string muted = AppScreenRun::shot("status_mute_on");
    ASSERT_TRUE(osdplanes::savePng(muted));
    // The icon (grey 5a5a6e) sits centred in a small box in the top right corner; nothing of the
    // overlay elsewhere.
    EXPECT_TRUE(AppScreenRun::check(muted, {"1154,50,1230,110~14233a", "1170,62,1216,98~5a5a6e", "0,120,1280,720!14233a", "0,0,1140,720!14233a"})) << muted;
    // The second press undoes the first in both the preferences and the facade, and swaps the icon
    // for the one that hides itself.
    run.run([&] {
        EXPECT_TRUE(overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(546))));
        EXPECT_FALSE(preferences.isMuted());
        EXPECT_FALSE(run.screen.facade->isMuted());
        EXPECT_EQ(StatusIconOverlay::MUTE_OFF_IMAGE, overlay->shownImage());
        EXPECT_TRUE(overlay->isAutoHideArmed());
        // Delivering the message directly spares the test a real wait, and shows that the hiding
        // depends on this timer id.
        UITimerMessage fired(overlay->targetHandle(), StatusIconOverlay::AUTO_HIDE_TIMER_ID, nullptr);
        EXPECT_TRUE(overlay->handleMessage(fired));
        EXPECT_EQ(-1, overlay->shownImage()) << "an auto-hide icon goes on its timer";
        // The dialog behind the icon is taken down as well, not just left empty.
        EXPECT_FALSE(overlay->dialog().isCreated());
    });
    std::string gone = AppScreenRun::shot("status_gone");
    ASSERT_TRUE(osdplanes::savePng(gone));
    EXPECT_TRUE(AppScreenRun::check(gone, {"0,0,1280,720!14233a"})) << gone;
    // Two requests for the same image: the first shows and is hidden by the explicit call, the
    // second comes while the owner is archiving and must leave neither an icon nor an armed timer
    // behind.
    run.run([&] {
        overlay->showStatusIcon(223, false, false);
        EXPECT_EQ(223, overlay->shownImage());
        overlay->hideStatusIcon();
        EXPECT_EQ(-1, overlay->shownImage());
        owner.archiving = true;
        overlay->showStatusIcon(223, true, false);
        EXPECT_EQ(-1, overlay->shownImage()) << "no icon while archiving";
        EXPECT_FALSE(overlay->isAutoHideArmed());
        overlay.reset();
    });
}

// Under a full-screen list (the recordings library, whose clock sits where the icon does) no icon
// shows: the one showing goes, a new one is not drawn, and the mute icon comes back once the list
// has closed while muted.
TEST(StatusIconOverlay, NoIconWhileAFullScreenListCoversThePicture) {
    // No owner is given in this test, which the overlay accepts: without one, nothing reports
    // archiving and the icons show.
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    std::unique_ptr<StatusIconOverlay> overlay;
    run.run([&] {
        overlay.reset(new StatusIconOverlay(run.ui(), *run.context, preferences, nullptr));
        overlay->showStatusIcon(143, true, false);
        EXPECT_EQ(143, overlay->shownImage());
        // Covering also stops the timer of the icon it removes, so no late timer message is left
        // for an icon that has gone.
        overlay->setCovered(true);
        EXPECT_EQ(-1, overlay->shownImage()) << "the icon showing goes";
        EXPECT_FALSE(overlay->isAutoHideArmed());
        overlay->showStatusIcon(143, true, false);
        EXPECT_EQ(-1, overlay->shownImage()) << "none is drawn over the list";
        // The key still works while covered: the sound is muted and true is returned, but the icon
        // is held back.
        EXPECT_TRUE(overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(546))));
        EXPECT_TRUE(preferences.isMuted());
        EXPECT_EQ(-1, overlay->shownImage());
        // What comes back follows the mute state at this moment, not the last request: image 143,
        // asked for while covered, is dropped.
        overlay->setCovered(false);
        EXPECT_EQ(StatusIconOverlay::MUTE_ON_IMAGE, overlay->shownImage()) << "muted: its icon again";
        // Unmutes with the picture uncovered. Covering and uncovering again then finds nothing to
        // restore, so an icon that is not for mute is not brought back.
        EXPECT_TRUE(overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(546))));
        overlay->setCovered(true);
        overlay->setCovered(false);
        EXPECT_EQ(-1, overlay->shownImage()) << "not muted: nothing comes back";
        overlay.reset();
    });
}

// Each case starts muted with the mute icon showing, presses a volume key and closes the bar. With
// 545 the sound stays muted and the icon returns; with 544 it is unmuted and there is none.
TEST(StatusIconOverlay, VolumeKeysRunTheBarAndTheMuteIconComesBackWhileMuted) {
    struct Case {
        const char* what;
        int key;
        int imageAfter;
    } cases[] = {
        {"lowering keeps mute and its icon", 545, StatusIconOverlay::MUTE_ON_IMAGE},
        {"raising unmutes: no icon", 544, -1},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        std::unique_ptr<StatusIconOverlay> overlay;
        run.run([&] {
            overlay.reset(new StatusIconOverlay(run.ui(), *run.context, preferences, nullptr));
            // Has to be set before the volume key, because the overlay opens the volume dialog
            // itself and the test gets no chance to set the time on it.
            overlay->setVolumeHideTime(kOverlayLongWaitMs);
            overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(546)));
        });
        // For a volume key handleKeyPress() runs the bar's modal loop inside the call and returns
        // only when the bar has closed, so it is driven like a dialog. The bool becomes 1 or 0,
        // and the 1 expected from m.end() means that the key was handled.
        OverlayModalRun m(run, [&] { return overlay->handleKeyPress(UIKeyPressMessage(ZAZ_keypressId(c.key))) ? 1 : 0; },
                          [&] { return overlay->isVolumeDialogRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        // The icon must be gone while the bar is open, although the sound was muted just before.
        run.run([&] { EXPECT_EQ(-1, overlay->shownImage()) << c.what << ": the icon gives way to the bar"; });
        m.key(ZAZ_KEY_EXIT);
        EXPECT_EQ(1, m.end()) << c.what;
        run.run([&] {
            EXPECT_EQ(c.imageAfter, overlay->shownImage()) << c.what;
            overlay.reset();
        });
    }
}

// One dialog goes through all the steps, so the order of the table matters: a step's expected text
// can be left over from the step before it.
TEST(ServiceStatusMessageDialog, StatusesTwoFourFiveShowTheirTextZeroTakesItAway) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    // Fed as the UI control interface posts them: the attribute of each control API status.
    struct Step {
        // Attributes and statuses are numbered differently, for instance attribute 3 is status 2,
        // so each row names both. Statuses 8 and 7 leave the text that is showing, while 0 and 1
        // take it away.
        int attribute;
        int status;  // the control API's status it stands for
        int shown;   // the status whose text shows after it, -1 none
        const char* text;
    } steps[] = {{4, 3, -1, ""},
                 {3, 2, 2, "This channel is scrambled"},
                 {7, 8, 2, "This channel is scrambled"},
                 {5, 4, 4, "No signal"},
                 {1, 0, -1, ""},
                 {6, 5, 5, "This channel is not available"},
                 {0, 7, 5, "This channel is not available"},
                 {2, 1, -1, ""},
                 {10, 11, -1, ""}};
    std::unique_ptr<ServiceStatusMessageDialog> message;
    run.run([&] { message.reset(new ServiceStatusMessageDialog(run.ui(), *run.context)); });
    for (const Step& s : steps) {
        run.run([&] {
            EXPECT_EQ(s.status, ServiceStatusMessageDialog::statusOfAttribute(s.attribute)) << "attribute " << s.attribute;
            message->onServiceStatusAttribute(s.attribute);
            EXPECT_EQ(s.shown, message->shownStatus()) << "status " << s.status;
            std::vector<std::string> drawn = drawntexts::of(*message);
            // With nothing shown the list of texts must be empty, which is not the same as a list
            // holding one empty string.
            EXPECT_EQ(s.shown >= 0 ? std::vector<std::string>{s.text} : std::vector<std::string>{}, drawn) << "status " << s.status;
        });
        // Pictures are taken only at a status that brings a text and at the one that removes it,
        // outside the lambda, after the UI thread has finished the step.
        if (s.status == 2) {
            std::string shot = AppScreenRun::shot("status_message_scrambled");
            ASSERT_TRUE(osdplanes::savePng(shot));
            EXPECT_TRUE(AppScreenRun::check(shot, {"244,594,1036,658~14233a", "264,610,1016,641~f2f2f2", "80,500,1200,588!14233a"})) << shot;
        }
        if (s.status == 0) {
            std::string shot = AppScreenRun::shot("status_message_gone");
            ASSERT_TRUE(osdplanes::savePng(shot));
            EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720!14233a"})) << shot;
        }
    }
    run.run([&] { message.reset(); });
}

// The current service's sources as the test sets them, and what was chosen.
class OverlayChoiceControl : public AnySubtitleAudioControl {
public:
    // Hands out a copy of the test's list, so the dialog's rows come in the order in which the
    // test pushed them.
    bool getAvailableSubtitleSources(ArrayOfSubtitleSource& out) override {
        out = subtitles;
        return true;
    }
    bool showSubtitles(const SubtitleSource& source) override {
        // Logs the language alone, which is enough to tell the sources of a test apart as long as
        // no two share one.
        log.push_back(std::string("subtitles on ") + source.language.charArray());
        return true;
    }
    bool hideSubtitles() override {
        log.push_back("subtitles off");
        return true;
    }
    void getAvailableAudioSources(ArrayOfAudioSource& out) override { out = audio; }
    bool selectAudioSource(const Audio::Source& source) override {
        log.push_back(std::string("audio ") + source.language().charArray());
        return true;
    }
    ArrayOfSubtitleSource subtitles;
    ArrayOfAudioSource audio;
    std::vector<std::string> log;
};

// Only what the dialog's text and first focus depend on can be chosen; the pid is the same for
// each source.
SubtitleSource overlaySubtitle(const char* language, bool teletext, bool hardOfHearing, bool selected) {
    SubtitleSource s;
    s.pid = 0x300;
    s.language = language;
    s.teletext = teletext;
    s.hardOfHearing = hardOfHearing;
    s.selected = selected;
    return s;
}

// The language and stream type go in through the constructor, while selected is a plain field set
// afterwards.
Audio::Source overlayAudio(const char* language, AudioStreamType type, bool selected) {
    Audio::Source s(Audio::LanguageSource(ISO639_AUDIO_UNDEFINED, LanguageCode(language)), Audio::StreamSource(0x200, type));
    s.selected = selected;
    return s;
}

// Off takes row 0, so source i stands in row i + 1. The German source is the second, hence a first
// focus of 2 when it is selected; with none selected the focus is on Off, and one DOWN reaches
// English.
TEST(SubtitleChoiceDialog, OffThenTheSourcesFocusOnTheSelectedAndTheChoiceReachesTheControl) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        const char* what;
        bool selectedGerman;
        std::vector<int> keys;
        int focusFirst;
        std::vector<std::string> log;
    } cases[] = {
        {"the selected source has the focus", true, {ZAZ_KEY_SELECT}, 2, {"subtitles on deu"}},
        {"none selected: Off first", false, {ZAZ_KEY_SELECT}, 0, {"subtitles off"}},
        {"down to English", false, {ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 0, {"subtitles on eng"}},
        {"up to Off", true, {ZAZ_KEY_UP, ZAZ_KEY_UP, ZAZ_KEY_SELECT}, 2, {"subtitles off"}},
        {"leaving changes nothing", true, {ZAZ_KEY_EXIT}, 2, {}},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        // Declared before the dialog, which is given a reference to it, so the control is still
        // there when the dialog goes.
        OverlayChoiceControl control;
        control.subtitles.push_back(overlaySubtitle("eng", false, false, false));
        control.subtitles.push_back(overlaySubtitle("deu", true, true, c.selectedGerman));
        std::unique_ptr<SubtitleChoiceDialog> choice;
        run.run([&] { choice.reset(new SubtitleChoiceDialog(run.ui(), *run.context, control)); });
        OverlayModalRun m(run, [&] { return choice->doMenu(); }, [&] { return choice->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        run.run([&] {
            EXPECT_EQ(c.focusFirst, choice->focusedIndex()) << c.what;
            ASSERT_EQ(3, choice->numberOfButtons()) << c.what;
            // The drawn text carries the source's flags: the German one, teletext and for the hard
            // of hearing, gets both additions and the English one none.
            EXPECT_EQ((std::vector<std::string>{"Subtitle", "Off", "eng", "deu (teletext) (HoH)"}), drawntexts::of(*choice)) << c.what;
        });
        // True for the first case only, where the selected German row has the focus; one picture
        // is enough since the panel is the same in the others.
        if (c.keys.size() == 1 && c.selectedGerman && c.keys[0] == ZAZ_KEY_SELECT) {
            std::string shot = AppScreenRun::shot("subtitle_choice");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // Layout 105's panel, the rows from under the title bar (40 high, 8 apart), the third
            // focused and whole, its bottom edge drawn.
            EXPECT_TRUE(AppScreenRun::check(shot, {"82,454,1198,678~14233a", "92,464,1188,512!f0a830", "104,528,1176,616!f0a830", "104,624,1176,664~f0a830",
                                                   "400,660,860,666~ffd27a*600", "0,680,1280,720!f0a830"}))
                << shot;
        }
        for (int k : c.keys) m.key(k);
        // The result is not looked at, but the call is needed: it waits for doMenu() to finish,
        // and only then is the log complete. Leaving with EXIT must log nothing, not even
        // "subtitles off".
        m.end();
        EXPECT_EQ(c.log, control.log) << c.what;
        run.run([&] { choice.reset(); });
    }
}

// More sources than rows fit in the panel: the rows follow the focus and nothing is drawn below it.
TEST(SubtitleChoiceDialog, RowsScrollWithTheFocusInsideThePanel) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    OverlayChoiceControl control;
    // Four sources and the selected fifth below make six rows with Off, twice as many as the three
    // that fit.
    for (const char* language : {"eng", "deu", "fra", "ita"}) control.subtitles.push_back(overlaySubtitle(language, false, false, false));
    control.subtitles.push_back(overlaySubtitle("nld", false, false, true));
    std::unique_ptr<SubtitleChoiceDialog> choice;
    run.run([&] { choice.reset(new SubtitleChoiceDialog(run.ui(), *run.context, control)); });
    OverlayModalRun m(run, [&] { return choice->doMenu(); }, [&] { return choice->isRunning(); });
    ASSERT_TRUE(m.opened);
    run.run([&] {
        ASSERT_EQ(6, choice->numberOfButtons());
        EXPECT_EQ(5, choice->focusedIndex());
        // The focus opens on row 5 and must be visible, so the window starts at 5 - 2 = 3 and
        // holds rows 3, 4 and 5.
        EXPECT_EQ(3, choice->firstShown()) << "three rows fit: the last three show";
        // Row 0 still counts in numberOfButtons(), but a row outside the window has no button, so
        // callers have to expect null.
        EXPECT_EQ(nullptr, choice->button(0));
        ASSERT_NE(nullptr, choice->button(5));
        EXPECT_EQ((std::vector<std::string>{"Subtitle", "fra", "ita", "nld"}), drawntexts::of(*choice)) << "the rows shown alone";
    });
    std::string shot = AppScreenRun::shot("subtitle_choice_scrolled");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"104,624,1176,664~f0a830", "0,680,1280,720!f0a830", "0,680,1280,720!1e3352"})) << shot;
    // The focus goes from 5 to 4, 3 and 2. The first two presses stay inside the window of rows 3
    // to 5; the third leaves it at the top and moves it up by one.
    for (int k : {ZAZ_KEY_UP, ZAZ_KEY_UP, ZAZ_KEY_UP}) m.key(k);
    run.run([&] {
        EXPECT_EQ(2, choice->focusedIndex());
        EXPECT_EQ(2, choice->firstShown());
        ASSERT_NE(nullptr, choice->button(2));
        EXPECT_EQ(nullptr, choice->button(1)) << "out of view";
        EXPECT_EQ((std::vector<std::string>{"Subtitle", "deu", "fra", "ita"}), drawntexts::of(*choice));
    });
    m.key(ZAZ_KEY_SELECT);
    m.end();
    // Row 2 is the second source because of Off, so scrolling must not shift which source a row
    // stands for.
    EXPECT_EQ(std::vector<std::string>({"subtitles on deu"}), control.log);
    run.run([&] { choice.reset(); });
}

// There is no Off entry here, so rows and sources share their index: the selected French source is
// row 1, UP leads to English in row 0 and DOWN to German in row 2. SELECT on the current one is
// still sent to the control.
TEST(AudioChoiceDialog, OneEntryPerSourceWithItsKindAndTheChoiceReachesTheControl) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> log;
    } cases[] = {
        {"select keeps the selected one", {ZAZ_KEY_SELECT}, {"audio fra"}},
        {"down", {ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, {"audio deu"}},
        {"up", {ZAZ_KEY_UP, ZAZ_KEY_SELECT}, {"audio eng"}},
        {"leaving changes nothing", {ZAZ_KEY_EXIT}, {}},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        OverlayChoiceControl control;
        control.audio.push_back(overlayAudio("eng", AudioStreamTypes::MPEG, false));
        control.audio.push_back(overlayAudio("fra", AudioStreamTypes::AC3, true));
        control.audio.push_back(overlayAudio("deu", AudioStreamTypes::EAC3, false));
        std::unique_ptr<AudioChoiceDialog> choice;
        run.run([&] { choice.reset(new AudioChoiceDialog(run.ui(), *run.context, control)); });
        OverlayModalRun m(run, [&] { return choice->doMenu(); }, [&] { return choice->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        run.run([&] {
            EXPECT_EQ(1, choice->focusedIndex()) << c.what;
            ASSERT_EQ(3, choice->numberOfButtons()) << c.what;
            // The addition comes from the stream type: AC3 and EAC3 each have their own, and MPEG
            // is shown with the language alone.
            EXPECT_EQ((std::vector<std::string>{"Audio", "Audio eng", "Audio fra (Surround)", "Audio deu (Dolby D+)"}), drawntexts::of(*choice)) << c.what;
        });
        if (c.keys.size() == 1 && c.keys[0] == ZAZ_KEY_EXIT) {
            std::string shot = AppScreenRun::shot("audio_choice");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // Layout 60's rows stand under the title bar, none over it; the second is focused and
            // whole, its bottom edge drawn.
            EXPECT_TRUE(AppScreenRun::check(shot, {"252,142,1028,196!f0a830", "264,206,1004,246!f0a830", "264,254,1004,294~f0a830", "400,290,860,296~ffd27a*600"}))
                << shot;
        }
        for (int k : c.keys) m.key(k);
        m.end();
        // Read after m.end(), when doMenu() has returned and the choice, if there was one, has
        // reached the control.
        EXPECT_EQ(c.log, control.log) << c.what;
        run.run([&] { choice.reset(); });
    }
}

}  // namespace
