// The menu application in the running receiver, driven by keys of the simulated remote: on a fresh
// root folder with the demo broadcast and its list from one "SCAN", digits choose a channel number
// once the number entry's time-out has passed, "program_up" steps through every service of the
// view and wraps back to the first, "program_down" walks the same way back; each change ends in
// the service running (status 0, or 2 for the service that cannot be descrambled) with "rt_gsn"
// giving its name. A restart brings back the service watched last.
//
// The screens by keys: "program_up" opens the channel banner with the new service's number and
// name, "info" the banner again with the present event's times and the clock once the guide data
// and the broadcast time are in, "menu" over that banner the main menu with the banner gone, "epg"
// over it the guide, "volume_up" the volume bar, "mute" the mute icon (each screen saved,
// kept in the build tree (QUOLT_UI_ON_AIR_SCREENS) and read with PIL); "power" goes into standby
// (blank front panel) and "power" again brings back the last service with its number on the panel.
// A number typed at the picture opens the banner of the service it chose once the entry's
// time-out has passed, and a banner already up names that service from then on.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <set>
#include <vector>

namespace {

using namespace pcremote;

class DemoAppKeysOnAir : public DemoAppOnAirTest {};

}  // namespace

TEST_F(DemoAppKeysOnAir, DigitsAndProgrammeKeysChangeTheServiceAndTheLastOneComesBackAfterARestart) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    unsigned services = 0;
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes) services += unsigned(mux.services.size());

    // ---- A digit: the number is chosen when the entry's time-out has passed. ----
    std::string before = first("rt_gsn");
    press(2);
    std::string current = changedFrom(before);
    ASSERT_EQ("Quolt Two", current);

    // ---- "program_up" visits every service once and wraps back; "program_down" walks back. ----
    std::vector<std::string> up{current};
    for (unsigned step = 0; step < services; ++step) {
        press(kProgramUp);
        std::string next = changedFrom(up.back());
        ASSERT_FALSE(next.empty()) << "step " << step;
        up.push_back(next);
    }
    EXPECT_EQ("Quolt Two", up.back());
    EXPECT_EQ(services, std::set<std::string>(up.begin(), up.end()).size());
    std::vector<std::string> down{up.back()};
    for (unsigned step = 0; step < 3; ++step) {
        press(kProgramDown);
        std::string next = changedFrom(down.back());
        ASSERT_FALSE(next.empty()) << "step " << step;
        down.push_back(next);
        EXPECT_EQ(up[up.size() - 2 - step], next) << "step " << step;
    }

    // ---- The service watched last comes back after a deep standby and a new start. ----
    std::string last = down.back();
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& n) { return n == last; }, 30)) << first("rt_gsn");
    EXPECT_TRUE(waitUntil("rt_gss", [&](const std::string& s) { return s == (last == "Quolt Pay" ? "2" : "0"); }, 30));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

TEST_F(DemoAppKeysOnAir, TheBannerMenuVolumeMuteAndStandbyOpenByKeys) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;

    // ---- "program_up": the banner with the new service's number and name. ----
    std::string before = first("rt_gsn");
    from = receiver->mark();
    press(kProgramUp);
    std::string name = changedFrom(before);
    ASSERT_FALSE(name.empty());
    std::string shown = lineAfter("app/demoappscreens: banner shows ", from, 60);
    size_t space = shown.find(' ');
    ASSERT_NE(std::string::npos, space) << shown;
    std::string number = shown.substr(0, space);
    EXPECT_EQ(name, shown.substr(space + 1));
    // The banner's panel and frame across the bottom of the picture.
    EXPECT_TRUE(screenShows("demoapp_banner.png", "120,750,1800,1020~121f34 120,750,1800,1020~6583b5")) << "the banner shows";
    // The panel shows the service's number in its four places.
    std::string padded = std::string(4 - std::min<size_t>(4, number.size()), '0') + number;
    EXPECT_TRUE(panelShows(padded + "]", 30)) << "the panel shows " << padded;
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, from));

    // ---- "info": the banner of the service watched (it stays until a key closes it), once its
    // guide data and the broadcast time are in: the present event's times and the clock. Each
    // later attempt closes it with "exit" and opens it anew. ----
    size_t opened = receiver->mark();
    auto openBanner = [&] {
        opened = receiver->mark();
        press(kInfo);
        receiver->waitFor("app/demoappscreens: banner shows ", 60, opened);
    };
    auto closeBanner = [&] {
        size_t closing = receiver->mark();
        press(kExit);
        return receiver->waitFor("app/demoappscreens: banner closed\n", 60, closing);
    };
    openBanner();
    // The banner names its service as it opens, before the UI thread has drawn it: a banner opened
    // anew is looked at in the round after (a second later), so every other round reopens it.
    int round = 0;
    EXPECT_TRUE(screenShows("demoapp_banner_info.png", "170,870,420,905~f2f2f2 1480,785,1750,820~f2f2f2", [&] {
        if (round++ % 2 == 1 && closeBanner()) openBanner();
    })) << "the banner shows the present event's times and the clock";

    // ---- "menu" over the banner: the banner closes, then the main menu opens with its focused
    // entry, the picture where the banner was; "exit" leaves it. ----
    from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
    const size_t closed = receiver->seen().find("app/demoappscreens: banner closed\n", from);
    EXPECT_LT(closed, receiver->seen().find("app/demoappscreens: menu 9 opens\n", from)) << "the banner closes first";
    EXPECT_TRUE(screenShows("demoapp_main_menu.png", "96,93,693,654~f0a830 96,93,693,654~1e3352 120,750,1800,1020!121f34"))
        << "the main menu shows, the banner does not";
    from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 gave -1\n", 60, from));

    // ---- "epg" over the banner: the banner closes and the guide opens; "exit" leaves it for
    // the banner. ----
    openBanner();
    from = receiver->mark();
    press(kEpg);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: guide opens\n", 60, from)) << "the guide opens from the banner";
    EXPECT_NE(std::string::npos, receiver->seen().find("app/demoappscreens: banner closed\n", from));
    from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from));
    ASSERT_TRUE(closeBanner());

    // ---- "volume_up": the volume bar (each attempt presses again: the bar hides by itself). ----
    EXPECT_TRUE(screenShows("demoapp_volume.png", "157,890,1038,925~4fa3e0", [this] { press(kVolumeUp); })) << "the volume bar shows";

    // ---- "mute": the mute icon stays while muted. ----
    press(kMute);
    EXPECT_TRUE(screenShows("demoapp_mute.png", "1755,90,1825,150~5a5a6e")) << "the mute icon shows";

    // ---- "power": standby with the panel blank; "power" again: the last service and its number. ----
    from = receiver->mark();
    press(kPower);
    EXPECT_TRUE(panelShows("    ]", 60)) << "the panel is blank in standby";
    // With the viewer's low-power setting on (the default) the box is in passive standby once the
    // platform waits for its wake key.
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from));
    press(kPower);
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& n) { return n == name; }, 60)) << first("rt_gsn");
    EXPECT_TRUE(panelShows(padded + "]", 60)) << "the panel shows " << padded << " after waking";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

TEST_F(DemoAppKeysOnAir, ATypedNumberShowsTheBannerOfTheServiceItChose) {
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));
    ASSERT_NE("Quolt Five", watched);

    // ---- "5" at the picture: after the entry's time-out Quolt Five plays with its banner. ----
    size_t from = receiver->mark();
    press(5);
    ASSERT_EQ("Quolt Five", changedFrom(watched));
    EXPECT_EQ("5 Quolt Five", lineAfter("app/demoappscreens: banner shows ", from, 60));
    EXPECT_TRUE(screenShows("demoapp_banner_number.png", "120,750,1800,1020~121f34 120,750,1800,1020~6583b5")) << "the banner shows";
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, from));

    // ---- "info" holds the banner up; "2" typed over it: the banner names Quolt Two once the
    // entry has chosen it, not the channel watched before. ----
    from = receiver->mark();
    press(kInfo);
    ASSERT_EQ("5 Quolt Five", lineAfter("app/demoappscreens: banner shows ", from, 60));
    from = receiver->mark();
    press(2);
    ASSERT_EQ("Quolt Two", changedFrom("Quolt Five"));
    EXPECT_EQ("2 Quolt Two", lineAfter("app/demoappscreens: banner shows ", from, 60));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/demoappscreens: banner closed\n", from)) << "the same banner shows it";
    EXPECT_TRUE(screenShows("demoapp_banner_number_held.png", "120,750,1800,1020~121f34 120,750,1800,1020~6583b5")) << "the banner shows";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
