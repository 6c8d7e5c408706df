// The application's front panel over the real control facade and the simulated "/dev/fp": what
// the panel shows for texts, UI texts, service numbers and archiving positions (read back from the
// device), the board's light as the watching light, and a box without a panel.
#include "app/FrontPanelDisplay.h"

#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "platform/chip/FrontPanelDevice.h"
#include "porting/system/zaz_front_panel.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/SimulatedFrontPanel.h"
#include "tests/support/NullSetTop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The simulated panel opened, and the control facade over a set-top that has nothing.
struct PanelBox : public apptest::SimulatedFrontPanel {
    // The base part is constructed before the members, and it does not stop the test when the
    // panel fails to open, so each test that makes a PanelBox asserts box.opened first.
    PanelBox() : task(setTop, ControlTaskCollaborators()), facade(task) {}

    // Keep these three in this order. Members are built as declared, the task takes the set-top
    // and the facade takes the task; destruction runs in reverse, so each object outlives the one
    // built on it.
    NullSetTop setTop;
    IVRAControlTask task;
    IVRAControlInterface facade;
};

TEST(FrontPanelDisplay, ShowsTextsNumbersAndPositionsInItsFourPlaces) {
    PanelBox box;
    ASSERT_TRUE(box.opened);
    // No UI is given, because the steps here pass finished texts or numbers and nothing has to be
    // looked up by id.
    FrontPanelDisplay panel(box.facade, nullptr);
    // Each step starts from a full panel, so a step that leaves old places lit shows.
    struct Case {
        const char* what;
        // Building the table only stores the calls. The lambdas hold the panel by reference, and
        // the write happens when the loop calls show().
        std::function<bool()> show;
        // The expected read-back, four characters wide with blanks included. Archiving positions
        // read as hours then minutes, seconds dropped: 3600 + 35 * 60 + 59 = 5759 s is 1 h 35 min,
        // so "0135". Hours keep their last two digits, so 123 h 1 min gives "2301". A blanked
        // panel still counts as success: 10000 and -1 give four spaces and true.
        std::string shown;
    } cases[] = {
        {"a four-letter text", [&] { return panel.showString(UString("PLAY")); }, "PLAY"},
        {"a longer text shows its first four", [&] { return panel.showString(UString("PLAYING")); }, "PLAY"},
        {"a short text blanks the rest", [&] { return panel.showString(UString("LA")); }, "LA  "},
        {"an empty text blanks the panel", [&] { return panel.showString(UString("")); }, "    "},
        {"service number 7", [&] { return panel.showServiceNumber(7); }, "0007"},
        {"service number 801", [&] { return panel.showServiceNumber(801); }, "0801"},
        {"a number beyond four digits blanks", [&] { return panel.showServiceNumber(10000); }, "    "},
        {"no service blanks", [&] { return panel.showServiceNumber(-1); }, "    "},
        {"archiving 1 h 35 min 59 s", [&] { return panel.showArchivingPosition(3600 + 35 * 60 + 59); }, "0135"},
        {"archiving under a minute", [&] { return panel.showArchivingPosition(59); }, "0000"},
        {"archiving 123 hours keeps two digits", [&] { return panel.showArchivingPosition(123 * 3600 + 60); }, "2301"},
        {"blank", [&] { return panel.showBlank(); }, "    "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PanelBox::fill());
        EXPECT_TRUE(c.show()) << c.what;
        EXPECT_EQ(c.shown, PanelBox::shown()) << c.what;
    }
}

TEST(FrontPanelDisplay, UITextsComeFromTheResourceTable) {
    PanelBox box;
    ASSERT_TRUE(box.opened);
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    FrontPanelDisplay panel(box.facade, &run.ui());
    // Each flag starts as the opposite of what is expected, so a call that did not run cannot pass
    // its check.
    bool shownInstall = false, shownFile = false, shownMissing = true;
    std::string install, installText, file;
    run.run([&] {
        shownInstall = panel.showString(607);  // "INSTALL"
        // Read at once, since the next showString replaces what the device holds.
        install = PanelBox::shown();
        installText = panel.lastText();
        shownFile = panel.showString(175);  // "FILE"
        file = PanelBox::shown();
        shownMissing = panel.showString(-5);
    });
    EXPECT_TRUE(shownInstall);
    EXPECT_EQ("INST", installText);
    // The expected read-back is made by writing "INST" directly through the porting call, because
    // seven segments do not return every letter as it was written. This write replaces the panel's
    // content, so install and file must have been captured before it.
    ZAZ_FrontPanelData direct{ZAZ_FP_TEXT, "INST"};
    ASSERT_EQ(1, ZAZ_FrontPanelDisplay(&direct));
    EXPECT_EQ(PanelBox::shown(), install) << "the panel shows the text's first four characters";
    EXPECT_TRUE(shownFile);
    EXPECT_EQ("F1LE", file) << "an I reads as a one on seven segments";
    EXPECT_FALSE(shownMissing) << "an id without a text shows nothing";
    // The refused id left the last text alone. It also holds the letters as sent, "FILE", where
    // the device reads back "F1LE".
    EXPECT_EQ("FILE", panel.lastText());
}

TEST(FrontPanelDisplay, TheBoardsLightIsTheWatchingLight) {
    PanelBox box;
    ASSERT_TRUE(box.opened);
    FrontPanelDisplay panel(box.facade, nullptr);
    FrontPanelDevice& device = FrontPanelDevice::instance();
    EXPECT_TRUE(panel.setWatchingDvbServiceLed(true));
    EXPECT_EQ(FrontPanelDevice::LED_ON, device.led());
    // Lights the board does not have change nothing on it, but are remembered.
    EXPECT_TRUE(panel.setTimersLed(true));
    EXPECT_TRUE(panel.setRecordLed(true));
    // The sign of the value picks the light: -2 lights rewind, and 4 further down lights forward
    // and puts rewind out.
    EXPECT_TRUE(panel.setTrickmodeLeds(-2));
    EXPECT_EQ(FrontPanelDevice::LED_ON, device.led());
    EXPECT_TRUE(panel.isLedOn(FrontPanelDisplay::LED_TIMERS));
    EXPECT_TRUE(panel.isLedOn(FrontPanelDisplay::LED_REWIND));
    EXPECT_FALSE(panel.isLedOn(FrontPanelDisplay::LED_FORWARD));
    EXPECT_TRUE(panel.setTrickmodeLeds(4));
    EXPECT_FALSE(panel.isLedOn(FrontPanelDisplay::LED_REWIND)) << "one trick-mode light at a time";
    EXPECT_TRUE(panel.isLedOn(FrontPanelDisplay::LED_FORWARD));
    EXPECT_TRUE(panel.setTrickmodeLedsOff());
    EXPECT_FALSE(panel.isLedOn(FrontPanelDisplay::LED_FORWARD));
    EXPECT_TRUE(panel.setWatchingDvbServiceLed(false));
    EXPECT_EQ(FrontPanelDevice::LED_OFF, device.led());
}

TEST(FrontPanelDisplay, ABoxWithoutAPanelAnswersFalse) {
    // PanelBox is not used, since it would open the panel. The device is a single shared instance,
    // so it and the porting layer are reset first, and the panel is marked absent before
    // initialiseFrontPanel runs.
    FrontPanelDevice::instance().reset();
    zaz_front_panel_reset();
    FrontPanelDevice::instance().setPresent(false);
    NullSetTop setTop;
    IVRAControlTask task(setTop, ControlTaskCollaborators());
    IVRAControlInterface facade(task);
    EXPECT_EQ(0, initialiseFrontPanel());
    FrontPanelDisplay panel(facade, nullptr);
    EXPECT_FALSE(panel.showServiceNumber(7));
    EXPECT_FALSE(panel.showString(UString("PLAY")));
    EXPECT_FALSE(panel.showBlank());
    EXPECT_FALSE(panel.setWatchingDvbServiceLed(true));
    EXPECT_EQ("", panel.lastText()) << "nothing counts as shown";
    // The device instance outlives this test, so the absent panel must not be left behind for the
    // next one.
    FrontPanelDevice::instance().reset();
}

}  // namespace
