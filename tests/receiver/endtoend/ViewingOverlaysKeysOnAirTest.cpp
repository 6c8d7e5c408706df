// The viewing overlays and the menus' small screens in the running receiver, by keys at the
// simulated remote on the demo broadcast: "subtitle" and "audio" offer the watched service's
// subtitles ("Off" only: a service without them) and audio, and leaving them changes nothing;
// from the settings menu the language screen (code 29) with the stored languages, "previous" from
// it back to the settings menu, and the build information (55), whose "OK" goes back there too;
// from the installation menu the first-time installation's Yes/No prompt (20),
// whose first focus, "No", keeps the box as it is. Then auto standby on the timers' clock ("timers_advance"): the warning after the
// auto-standby hours less its two minutes, standby when they have passed (the panel blank), and
// "power" wakes the box with the service watched and its number on the panel. Screens kept and
// read with PIL. The status message shows while a service cannot be descrambled and goes when
// the next service plays.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <string>

namespace {

using namespace pcremote;

class ViewingOverlaysKeysOnAir : public DemoAppOnAirTest {
protected:
    // Where the picture lies is read from the decoders' test pattern's bars.
    VideoTestPattern testPattern;
};

}  // namespace

TEST_F(ViewingOverlaysKeysOnAir, ChoicesMenuScreensAndAutoStandbyByKeys) {
    // "Quolt Three": a service without subtitles of its own, so that no subtitle takes the screen.
    watchNumberAfterScan(3, "Quolt Three");
    ASSERT_FALSE(HasFatalFailure());

    // ---- "subtitle": "Off" (the service has no subtitles), focused. ----
    size_t from = receiver->mark();
    press(kSubtitle);
    std::string offered = lineAfter("app/subtitlechoice: offers ", from, 60);
    EXPECT_EQ("off; focus on 0", offered);
    EXPECT_TRUE(screenShows("overlay_subtitle_choice.png", "121,678,1799,1018~6f8fc4 156,795,1740,849~f0a830")) << "the subtitle choice shows";
    // Leaving changes nothing. (Choosing a subtitle reaches the control, as the unit tests show;
    // switching subtitles on from the UI thread races with the subtitle decoder's use of its OSD
    // proxy, which the thread checker reports.)
    press(kExit);
    EXPECT_EQ("-1", lineAfter("app/subtitlechoice: result ", from, 60));

    // ---- "audio": the service's audio; "exit" changes nothing. ----
    from = receiver->mark();
    press(kAudio);
    EXPECT_EQ("Audio eng; focus on 0", lineAfter("app/audiochoice: offers ", from, 60));
    EXPECT_TRUE(screenShows("overlay_audio_choice.png", "362,600=6f8fc4 378,213,1542,291!f0a830 396,312,1500,366~f0a830")) << "the audio choice shows";
    press(kExit);
    EXPECT_EQ("-1", lineAfter("app/audiochoice: result ", from, 60));

    // ---- Settings, then Language (its first entry): the stored languages; "exit" leaves. ----
    ASSERT_TRUE(openFromMainMenu(2, "app/demoappscreens: menu 10 opens\n"));
    from = receiver->mark();
    press(kSelect);
    std::string languages = lineAfter("app/languagedialog: shows ", from, 60);
    EXPECT_EQ("menu English, audio English, subtitles English", languages);
    EXPECT_TRUE(screenShows("overlay_language.png", "362,600=6f8fc4 380,290,1540,880~f0a830 100,100,340,450!f0a830")) << "the language screen shows";
    press(kExit);
    EXPECT_EQ("0", lineAfter("app/demoappscreens: language dialog gave ", from, 60));

    // ---- Language again: "previous" goes one level back, to the settings menu. ----
    ASSERT_TRUE(openFromMainMenu(2, "app/demoappscreens: menu 10 opens\n"));
    from = receiver->mark();
    press(kSelect);
    ASSERT_FALSE(lineAfter("app/languagedialog: shows ", from, 60).empty());
    from = receiver->mark();
    press(kPrevious);
    EXPECT_EQ("0", lineAfter("app/demoappscreens: language dialog gave ", from, 60));
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from)) << receiver->seen().substr(from);

    // ---- From there, Build information (its last entry): the version; OK goes back to the menu. ----
    from = receiver->mark();
    press(kUp);
    press(kSelect);
    std::string build = lineAfter("app/demoappscreens: build information: ", from, 60);
    EXPECT_EQ(0u, build.find("Version ")) << build;
    EXPECT_TRUE(screenShows("overlay_build_information.png", "811,931,1109,989~f0a830 1150,940,1250,980!f0a830 100,100,340,450!f0a830")) << "the build information shows";
    press(kSelect);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: build information closed\n", 60, from));
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from)) << receiver->seen().substr(from);
    // "exit" backs out of settings to the main menu, and out of that to the picture.
    from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << receiver->seen().substr(from);
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 gave -1\n", 60, from)) << receiver->seen().substr(from);

    // ---- Installation, then First time installation (its last entry): "No" keeps the box. ----
    ASSERT_TRUE(openFromMainMenu(1, "app/demoappscreens: menu 15 opens\n"));
    from = receiver->mark();
    press(kUp);
    press(kSelect);
    // The answer wipes the box: "No" (the left button) has the focus first.
    EXPECT_TRUE(screenShows("overlay_reinitialise_prompt.png", "700,940,800,980~f0a830 1150,940,1250,980!f0a830 100,100,340,450!f0a830"))
        << "the Yes/No prompt shows with \"No\" focused";
    press(kSelect);
    EXPECT_EQ("no", lineAfter("app/demoappscreens: reinitialise prompt gave ", from, 60));
    EXPECT_EQ("Quolt Three", first("rt_gsn"));

    // ---- Auto standby (3 hours by default): the warning two minutes before, then standby. ----
    from = receiver->mark();
    receiver->type("timers_advance " + std::to_string(3 * 3600000 - 120000) + "\n");
    ASSERT_TRUE(receiver->waitFor("app/standby: auto standby warning after 3 hours\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("overlay_auto_standby_warning.png", "362,600=6f8fc4 378,213,1542,285~22477a 420,420,1500,630~f2f2f2")) << "the warning shows";
    receiver->type("timers_advance 120000\n");
    ASSERT_TRUE(receiver->waitFor("app/standby: into standby\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(panelShows("    ]", 60)) << "the panel is blank in standby";
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from));
    // ---- "power" wakes the box: the service watched, its number on the panel. ----
    press(kPower);
    EXPECT_TRUE(receiver->waitFor("app/standby: out of standby\n", 60, from));
    EXPECT_TRUE(waitUntil("rt_gsn", [](const std::string& n) { return n == "Quolt Three"; }, 60)) << first("rt_gsn");
    EXPECT_TRUE(panelShows("0003]", 60)) << "the panel shows the service's number";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

// The status message over the picture: "7" (its digit shown over the picture while the entry is
// open) goes to "Quolt Pay", which the receiver cannot
// descramble (status 2): the message (layout 103, its title band across the lower part of the
// picture) shows its text; "3" goes to a service that plays (status 0) and the message goes.
// The stored TV type is the screen's from the start: on a fresh box (a widescreen set, the
// preferences' default) a 16:9 programme fills the screen's height, top to bottom (below the
// banner of the change too), where a 4:3 screen would letterbox it between bands 135 lines high.
TEST_F(ViewingOverlaysKeysOnAir, AWidescreenProgrammeFillsAWidescreenSet) {
    watchNumberAfterScan(4, "Quolt Four HD");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_TRUE(receiver->waitFor("hdmi: a set is plugged in", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("widescreen_programme.png", "100,40=bfbfbf 1000,40=bf00bf 1000,1040=bf00bf"))
        << "the picture reaches the top of the screen";
}

TEST_F(ViewingOverlaysKeysOnAir, TheStatusMessageShowsWhileTheServiceCannotBeWatched) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    // The name before the key: the key may be taken before a query sent after it.
    const std::string before = first("rt_gsn");
    // The digit typed shows over the picture until the entry ends (the timers held meanwhile, so
    // that the entry's wait does not end it during the look): the box's title band and the digit.
    holdTimers(true);
    press(7);
    EXPECT_TRUE(receiver->waitFor("app/channelnumber: shows 7\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("overlay_channel_number.png", "700,460,1240,520~22477a 700,550,1200,596~f2f2f2", nullptr, false))
        << "the channel number entry shows";
    holdTimers(false);
    ASSERT_EQ("Quolt Pay", changedFrom(before));
    EXPECT_TRUE(receiver->waitFor("app/channelnumber: gone\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ("This channel is scrambled", lineAfter("app/statusmessage: status 2 shows ", from, 60)) << receiver->seen().substr(from);
    // The frame, the band and the light text in it: one line low on the screen, no empty panel.
    const std::string shown = "363,939=6f8fc4 390,910,1530,968~22477a 400,920,1520,958~f2f2f2 120,750,1800,880!14233a";
    EXPECT_TRUE(screenShows("overlay_status_message.png", shown)) << "the status message shows";

    from = receiver->mark();
    press(3);
    ASSERT_EQ("Quolt Three", changedFrom("Quolt Pay"));
    EXPECT_TRUE(receiver->waitFor("app/statusmessage: gone at status 0\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("overlay_status_message_gone.png", "390,910,1530,968!22477a")) << "the message has gone";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
