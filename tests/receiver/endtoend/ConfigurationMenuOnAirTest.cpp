// The configuration menu in the running receiver, reached by keys at the simulated remote: "menu",
// then "Settings" and "Configuration"; a row changed, a channel type without services refused on
// leaving, "menu" back to the main menu, and the changed setting still there after a restart. Its
// sub-dialogs by keys: the output settings (a 4:3 set at 1080i takes 576p at the HDMI output; the
// S/PDIF delay reaches the simulated S/PDIF output on "select" only), the About screen ("power"
// closes only it), audio description over the service that carries a track (its relative volume
// at the simulated mixer), the parental settings behind the PIN (a wrong one gives the menu back)
// with the menu lock on "Installation", which after a restart asks the PIN for the installation
// menu only. Audio description over the service that carries two tracks (English and Welsh): the
// track the description decoder plays follows the preferred language and the track chosen in the
// dialog, the dialog opens on the track that plays, and "left" and "right" repeat only while the
// dialog is open. The menu's video preview shows the watched service beside the rows.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <cstdlib>
#include <string>

namespace {

using namespace pcremote;

// What the simulated outputs run with ("audio_outputs"): the S/PDIF output's delay in ms and the
// level at which the audio description is mixed in; -1 when the line did not come.
struct OutputFigures {
    long spdifDelay = -1;
    long descriptionLevel = -1;
};

class ConfigurationMenuOnAir : public DemoAppOnAirTest {
protected:
    // The video preview's and windows' bars are the decoders' test pattern.
    VideoTestPattern testPattern;
    // The configuration mode (the menu's help) after the key: every move of the focus in the menu
    // or in a sub-dialog prints it with the menu's focused row; -1 when no line came.
    int modeAfter(int rc) {
        std::string line = pressFor(rc, "app/configurationdialog: help for mode ");
        if (line.empty()) return -1;
        size_t row = line.find(", row ");
        if (row != std::string::npos) menuRow = std::atoi(line.c_str() + row + 6);
        return std::atoi(line.c_str());
    }
    // In the configuration menu: "down" or "up" until `row` (0 the first) has the focus.
    bool focusRow(int row) {
        for (int tries = 0; tries < 12 && menuRow != row; ++tries) {
            if (modeAfter(row > menuRow ? kDown : kUp) != 0) return false;
        }
        return menuRow == row;
    }
    // The configuration menu from the picture, its first row focused.
    void openConfiguration() {
        DemoAppOnAirTest::openConfiguration(&opened);
        menuRow = 0;
    }
    // In the output settings, from the TV type row: "down" to the HDMI resolution, then "right"
    // until the output runs 1080i.
    bool outputAt1080i() {
        int mode = 0;
        for (int row = 0; row < 5 && mode != -1; ++row) mode = modeAfter(kDown);
        if (mode != 8) return false;
        std::string outputs;
        for (int tries = 0; tries < 4 && outputs.find("at 1080i") == std::string::npos; ++tries)
            outputs = pressFor(kRight, "app/outputsettingsdialog: ");
        return outputs == "TV type 16:9, HDMI output at 1080i, its row enabled";
    }
    // The service `name` (number `number`) playing.
    void watch(const std::string& name, int number) {
        std::string watched = first("rt_gsn");
        if (watched == name) return;
        press(number);
        ASSERT_EQ(name, changedFrom(watched));
    }
    // A high-definition set plugged in on HDMI (it takes every resolution of the menu), then the
    // menu opened: its screens are read at 1920 x 1080.
    void openConfigurationOnAnHdSet() {
        size_t plugged = receiver->mark();
        receiver->type("hdmi_sink\n");
        ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));
        openConfiguration();
    }
    OutputFigures audioOutputs() {
        size_t from = receiver->mark();
        receiver->type("audio_outputs\n");
        std::string line = lineAfter("audio outputs: S/PDIF delay ", from, 60);
        OutputFigures figures;
        size_t level = line.find("description level ");
        if (line.empty() || level == std::string::npos) return figures;
        figures.spdifDelay = std::atol(line.c_str());
        figures.descriptionLevel = std::atol(line.c_str() + level + 18);
        return figures;
    }
    std::string opened;
    int menuRow = 0;
};

TEST_F(ConfigurationMenuOnAir, ARowChangedIsStoredAndARefusedChannelTypeIsTold) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());

    openConfiguration();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("10 rows, version UK-v1.29.0, auto standby 1", opened);
    // The menu over the whole screen (1920 x 1080): the focused first row (orange) at the top
    // left, the controls of the rows below it unfocused (blue) and no other row focused.
    EXPECT_TRUE(screenShows("configuration_menu.png", "60,138,1200,186~f0a830 513,200,1200,720~1e3352 60,200,1200,720!f0a830"))
        << "the configuration menu shows";

    // "Text only" (left from "Show all"); auto standby (the seventh row) one step right: "4 hours".
    size_t from = receiver->mark();
    press(kLeft);
    ASSERT_TRUE(focusRow(6));
    press(kRight);
    press(kMenu);
    std::string prompt = lineAfter("app/configurationdialog: prompt: ", from, 60);
    EXPECT_EQ("You have chosen to display text channels only, but no channels of this type are available.", prompt);
    press(kSelect);
    EXPECT_TRUE(receiver->waitFor("app/configurationdialog: preferences written on leaving\n", 60, from));
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << "\"menu\" leads to the main menu";
    press(kExit);

    // The setting stays across a restart.
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    openConfiguration();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("10 rows, version UK-v1.29.0, auto standby 2", opened);
    from = receiver->mark();
    press(kPrevious);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from)) << "\"previous\" leads to the settings menu";
    EXPECT_EQ(std::string::npos, receiver->seen().find("preferences written on leaving", from)) << "an unchanged visit writes nothing";

    // The menu again from the settings menu: "Favourites" (right of "Show all") while the
    // favourite list is empty is refused on leaving, with the list's number in the text.
    ASSERT_TRUE(focusEntry(10, kUp, 33)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 gave 33\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_EQ("10 rows, version UK-v1.29.0, auto standby 2", lineAfter("app/configurationdialog: opened with ", from, 60));
    from = receiver->mark();
    press(kRight);
    press(kMenu);
    EXPECT_EQ("Favourites list 1 contains no channels. You must use the channel list to add some channels to this favourites list before it can be selected.",
              lineAfter("app/configurationdialog: prompt: ", from, 60));
    // The prompt over the rows, its "OK" button focused (orange) low in the middle.
    EXPECT_TRUE(screenShows("configuration_favourites_refused.png", "810,930,1110,990~f0a830")) << "the refusal shows";
    press(kSelect);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << "the menu still closes";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

}  // namespace

namespace {

// The rows of the configuration menu that open sub-dialogs, in focus order (0 the first row).
const int kOutputRow = 2, kParentalRow = 4, kAboutRow = 7, kAudioDescriptionRow = 8;
// The help modes the sub-dialogs set for their first rows.
const int kModeTvType = 1, kModeHdmiResolution = 8, kModePinEntry = 14, kModeMenuLock = 15, kModeAudioDescription = 22;
const int kModeGuidance = 16, kModeSetPin = 17, kModePinChange = 18, kModeParentalRating = 19;
// The PIN the test sets in place of the factory one (no digit twice: the remote drops a key equal
// to one still waiting).
const char* const kNewPin = "2468";
// The help modes of the rows whose settings are read at the simulated outputs.
const int kModeSpdifDelay = 5, kModeDigitalAudio = 6, kModeAdVolume = 25;
// The main menu's and the installation menu's navigation codes.
const int kMainMenu = 9, kInstallationMenu = 15;

TEST_F(ConfigurationMenuOnAir, SubDialogsByKeysAndTheInstallationMenuLockAfterARestart) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    // "Quolt Two" (number 2) carries the demo broadcast's audio description track (English).
    watch("Quolt Two", 2);
    ASSERT_FALSE(HasFatalFailure());
    openConfigurationOnAnHdSet();
    ASSERT_FALSE(HasFatalFailure());

    // ---- Output settings: HDMI at 1080i on a 16:9 set, then a 4:3 set takes 576p. ----
    ASSERT_TRUE(focusRow(kOutputRow));
    ASSERT_EQ(kModeTvType, modeAfter(kSelect)) << "the output settings open on the TV type";
    ASSERT_TRUE(outputAt1080i());
    // The dialog over the whole screen: its title band and the focused HDMI row (orange), the
    // TV type row above not focused.
    EXPECT_TRUE(screenShows("configuration_output_settings.png", "400,230,1500,260~f0a830 850,680,1500,710~f0a830 850,320,1500,345!f0a830"))
        << "the output settings show";
    int mode = kModeHdmiResolution;
    for (int row = 0; row < 5 && mode != -1; ++row) mode = modeAfter(kUp);
    ASSERT_EQ(kModeTvType, mode);
    EXPECT_EQ("TV type 4:3, HDMI output at 576p, its row disabled", pressFor(kLeft, "app/outputsettingsdialog: "));
    // Back to a 16:9 set at 1080i: the screens below are read at 1920 x 1080.
    EXPECT_EQ("TV type 16:9, HDMI output at 576p, its row enabled", pressFor(kLeft, "app/outputsettingsdialog: "));
    ASSERT_TRUE(outputAt1080i());
    // The S/PDIF delay, two rows up: "right" only shows one more; the output takes it on "select".
    ASSERT_EQ(kModeDigitalAudio, modeAfter(kUp));
    ASSERT_EQ(kModeSpdifDelay, modeAfter(kUp));
    const long delay = audioOutputs().spdifDelay;
    ASSERT_GE(delay, 0) << "the simulated S/PDIF output reports its delay";
    EXPECT_EQ(std::to_string(delay + 1) + " ms shown", pressFor(kRight, "app/outputsettingsdialog: S/PDIF delay "));
    EXPECT_EQ(delay, audioOutputs().spdifDelay) << "a delay shown is not applied";
    EXPECT_EQ(std::to_string(delay + 1) + " ms applied", pressFor(kSelect, "app/outputsettingsdialog: S/PDIF delay "));
    EXPECT_EQ(delay + 1, audioOutputs().spdifDelay) << "\"select\" applies it at the output";
    EXPECT_EQ(0, modeAfter(kPrevious)) << "\"previous\" gives the keys back to the menu";

    // ---- About: its text, and "power" closes only it. ----
    ASSERT_TRUE(focusRow(kAboutRow));
    std::string about = pressFor(kSelect, "app/aboutinfodialog: about shows ");
    EXPECT_NE(std::string::npos, about.find(" characters in ")) << about;
    // The About text: a large dark box with light lines of text in it and, at its right, the
    // scroll bar's orange thumb at the top of its dark track, the box around the thumb dark (a
    // box in the focus colour hid the thumb; the menu behind has one orange row across its width,
    // so it does not pass for it).
    EXPECT_TRUE(screenShows("configuration_about.png",
                            "100,160,1780,650~14233a*100000@8 100,200,1700,600~f2f2f2*300 1795,170,1830,480~f0a830*3000 "
                            "1795,520,1830,980~0e1828*3000@8 1700,170,1790,480!f0a830"))
        << "the About text shows, its scroll thumb stands out";
    size_t from = receiver->mark();
    press(kPower);
    ASSERT_TRUE(focusRow(kAudioDescriptionRow)) << "the menu has the keys again: " << receiver->seen().substr(from);
    // The menu shows again: the About text's orange box over the rows' controls is gone.
    EXPECT_TRUE(screenShows("configuration_after_about.png", "800,180,1840,300!f0a830 60,138,1200,186!f0a830")) << "About is off the screen";
    EXPECT_EQ(std::string::npos, receiver->seen().find("configuration gave", from)) << "the menu stays, the box stays on";

    // ---- Audio description over "Quolt Two": its English track. ----
    from = receiver->mark();
    ASSERT_EQ(kModeAudioDescription, modeAfter(kSelect));
    EXPECT_EQ("eng, eng selected", lineAfter("app/addialog: sources ", from, 60));
    EXPECT_TRUE(screenShows("configuration_audio_description.png", "400,228,1520,268~f0a830 845,312,1500,355~f0a830 845,372,1500,415!f0a830 170,975,345,1010~f2f2f2"))
        << "the audio description settings show";
    // The relative volume, the last row: a step down reaches the mixer's description input at once.
    mode = kModeAudioDescription;
    for (int row = 0; row < 4 && mode != kModeAdVolume && mode != -1; ++row) mode = modeAfter(kDown);
    ASSERT_EQ(kModeAdVolume, mode);
    const long level = audioOutputs().descriptionLevel;
    ASSERT_GT(level, 0) << "the description is mixed in";
    EXPECT_EQ("-10", pressFor(kLeft, "app/addialog: relative volume "));
    const long lower = audioOutputs().descriptionLevel;
    EXPECT_GE(lower, 0);
    EXPECT_LT(lower, level) << "the mixer takes the lower relative volume";
    EXPECT_EQ(0, modeAfter(kPrevious));

    // ---- Parental settings: a wrong PIN gives the menu back; the right one opens them. ----
    ASSERT_TRUE(focusRow(kParentalRow));
    from = receiver->mark();
    ASSERT_EQ(kModePinEntry, modeAfter(kSelect));
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from));
    from = receiver->mark();
    ASSERT_TRUE(typePin("1234"));
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: wrong PIN shows ", 60, from));
    EXPECT_EQ("0, row 4", lineAfter("app/configurationdialog: help for mode ", from, 60)) << "mode 0: the menu has the keys";
    from = receiver->mark();
    ASSERT_EQ(kModePinEntry, modeAfter(kSelect)) << "a refused PIN is asked again";
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from));
    from = receiver->mark();
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: help for mode 15, ", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("configuration_parental.png", "400,228,1520,268~f0a830 845,312,1500,355~f0a830 845,372,1500,415!f0a830 170,975,345,1010~f2f2f2"))
        << "the parental settings show";
    // (Both screens: the dialog's title band, its focused first row, the row below not focused,
    // and the help bar's first text in light letters at the bottom left.)
    // "Set PIN" (three rows down): the new PIN typed twice, each digit once the one before was
    // taken; the change dialog closes by itself and the parental settings have the keys again.
    ASSERT_EQ(kModeGuidance, modeAfter(kDown));
    ASSERT_EQ(kModeParentalRating, modeAfter(kDown));
    ASSERT_EQ(kModeSetPin, modeAfter(kDown));
    ASSERT_EQ(kModePinChange, modeAfter(kSelect));
    // The change dialog exactly over the parental settings, with its own title band ("Set PIN",
    // no orange title box of the parental settings left, nor any of their rows cut by its edge):
    // its focused "New PIN" entry (orange) first, the "Confirm" entry below it not focused.
    EXPECT_TRUE(screenShows("configuration_pin_change.png",
                            "400,385,1500,437~f0a830*2000 400,530,1500,580!f0a830 380,215,1540,285~22477a*5000@8 396,224,1500,270!f0a830"))
        << "the PIN change shows";
    for (const char* entry : {"new PIN", "confirmation"}) {
        for (size_t i = 0; i < std::string(kNewPin).size(); ++i) {
            ASSERT_EQ(std::string(entry) + ", " + std::to_string(i + 1) + " digits", pressFor(kNewPin[i] - '0', "app/passwordchangedialog: "));
        }
        // The fourth digit of the new PIN gives the focus to the "Confirm" entry below it.
        if (std::string(entry) == "new PIN") {
            EXPECT_TRUE(screenShows("configuration_pin_confirm.png", "400,530,1500,580~f0a830*2000 400,385,1500,437!f0a830"))
                << "the confirmation is typed below the new PIN";
        }
    }
    from = receiver->mark();
    ASSERT_TRUE(receiver->waitFor("app/passwordchangedialog: PIN changed\n", 60, 0));
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: help for mode 17, ", 60, from)) << "the result shows, then the dialog closes";
    ASSERT_EQ(kModeParentalRating, modeAfter(kUp));
    ASSERT_EQ(kModeGuidance, modeAfter(kUp));
    ASSERT_EQ(kModeMenuLock, modeAfter(kUp));
    // The menu lock, cyclic: "left" from "Disabled" is "Installation". "menu" closes both.
    press(kLeft);
    from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: preferences written on leaving\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << "the main menu, without a PIN";
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 gave ", 60, from));

    // ---- After a restart: the main menu opens at once, the installation menu asks the PIN. ----
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("asks the PIN", from)) << "the main menu is not locked";
    ASSERT_TRUE(focusEntry(kMainMenu, kUp, kInstallationMenu));
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("menu 15 opens", from));
    from = receiver->mark();
    ASSERT_TRUE(typePin(kNewPin)) << "the PIN set before the restart";
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 15 opens\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

}  // namespace

namespace {

// The demo service that carries two audio description tracks.
demobroadcast::Service twoTrackService() {
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes)
        for (const demobroadcast::Service& service : mux.services)
            if (service.adPid != 0 && service.secondAdPid != 0) return service;
    return demobroadcast::Service();
}

const int kModeAdSource = 23, kModeAdPreferredLanguage = 24;

TEST_F(ConfigurationMenuOnAir, AudioDescriptionOverTwoTracks) {
    const demobroadcast::Service service = twoTrackService();
    ASSERT_NE(0u, service.secondAdPid) << "the demo broadcast has a service with two audio description tracks";
    const std::string english = std::to_string(service.adPid), welsh = std::to_string(service.secondAdPid);
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    watch(service.name, int(service.lcn));
    ASSERT_FALSE(HasFatalFailure());
    auto keyRepeat = [&] {
        size_t from = receiver->mark();
        receiver->type("key_repeat\n");
        return lineAfter("key repeat on: ", from, 60);
    };
    auto descriptionPlays = [&](const std::string& pid) {
        return waitUntil("rt_gaud2pid", [&](const std::string& p) { return p == pid; }, 60);
    };
    EXPECT_EQ("none", keyRepeat());
    size_t opening = receiver->mark();
    openConfigurationOnAnHdSet();
    ASSERT_FALSE(HasFatalFailure());
    // The video preview beside the rows names the watched service and shows its picture (the
    // decoders' test pattern: magenta and blue bars) inside its frame at the top right, while the
    // menu's focused first row stays drawn.
    EXPECT_EQ(std::to_string(service.lcn) + " " + service.name, lineAfter("app/configurationdialog: preview shows ", opening, 60));
    EXPECT_TRUE(screenShows("configuration_preview.png", "60,138,1200,186~f0a830 1250,150,1840,560~bf00bf*2000 1250,150,1840,560~0000bf*2000"))
        << "the menu with the video preview";
    // Refreshed every second, the preview names the service once while it stays the same: the
    // timers' clock is moved past the next refresh, and the keys that move the focus afterwards
    // are handled after that refresh.
    size_t advanced = receiver->mark();
    receiver->type("timers_advance 1100\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 1100 ms\n", 60, advanced));
    ASSERT_TRUE(focusRow(kAudioDescriptionRow));
    size_t named = 0;
    for (size_t at = receiver->seen().find("app/configurationdialog: preview shows ", opening); at != std::string::npos;
         at = receiver->seen().find("app/configurationdialog: preview shows ", at + 1)) {
        ++named;
    }
    EXPECT_EQ(1u, named);

    // Both tracks offered by their codes (the receiver names Welsh "wel", whichever of its two
    // codes the broadcast uses), the English one first.
    size_t from = receiver->mark();
    ASSERT_EQ(kModeAudioDescription, modeAfter(kSelect));
    EXPECT_EQ("eng wel, eng selected", lineAfter("app/addialog: sources ", from, 60));
    EXPECT_TRUE(screenShows("configuration_ad_two_tracks.png", "400,228,1520,268~f0a830 845,312,1500,355~f0a830 845,372,1500,415!f0a830"))
        << "the audio description settings show";
    EXPECT_EQ("524 525", keyRepeat()) << "\"left\" and \"right\" repeat while the dialog is open";
    // On: the description decoder plays the English track.
    std::string state = pressFor(kRight, "app/addialog: audio description ");
    if (state == "off") state = pressFor(kLeft, "app/addialog: audio description ");
    ASSERT_EQ("on", state);
    EXPECT_TRUE(descriptionPlays(english)) << first("rt_gaud2pid");
    // Welsh preferred (right of English): the decoder changes to the Welsh track.
    ASSERT_EQ(kModeAdSource, modeAfter(kDown));
    ASSERT_EQ(kModeAdPreferredLanguage, modeAfter(kDown));
    EXPECT_EQ("wel", pressFor(kRight, "app/addialog: preferred language "));
    EXPECT_TRUE(descriptionPlays(welsh)) << first("rt_gaud2pid");
    // The channel keys move between the rows as "up" and "down" do.
    ASSERT_EQ(kModeAdVolume, modeAfter(kProgramDown));
    ASSERT_EQ(kModeAdPreferredLanguage, modeAfter(kProgramUp));
    // "exit" closes this dialog only: the menu has the keys, and the keys no longer repeat.
    from = receiver->mark();
    EXPECT_EQ(0, modeAfter(kExit));
    EXPECT_EQ("none", keyRepeat()) << "auto-repeat is off once the dialog has closed";
    EXPECT_EQ(std::string::npos, receiver->seen().find("configuration gave", from)) << "the menu stays";

    // Opened again: the second track, which plays, is the one shown.
    from = receiver->mark();
    ASSERT_EQ(kModeAudioDescription, modeAfter(kSelect));
    EXPECT_EQ("eng wel, wel selected", lineAfter("app/addialog: sources ", from, 60));
    EXPECT_TRUE(screenShows("configuration_ad_second_track.png", "400,228,1520,268~f0a830 845,312,1500,355~f0a830")) << "the dialog shows again";
    // The English track chosen by hand ("left" from Welsh) plays at once.
    ASSERT_EQ(kModeAdSource, modeAfter(kDown));
    EXPECT_EQ("eng chosen, started", pressFor(kLeft, "app/addialog: source "));
    EXPECT_TRUE(descriptionPlays(english)) << first("rt_gaud2pid");
    // "menu" closes the dialog and the menu, which writes the changed settings.
    from = receiver->mark();
    press(kMenu);
    EXPECT_TRUE(receiver->waitFor("app/configurationdialog: preferences written on leaving\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << "\"menu\" leads to the main menu";
    EXPECT_EQ("none", keyRepeat());
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

}  // namespace
