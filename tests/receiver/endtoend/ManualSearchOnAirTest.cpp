// The manual search in the running receiver, by keys at the simulated remote: on the demo
// broadcast and its list from one "SCAN", "menu", then the installation menu (the last entry of
// the main menu), its manual search (the second entry), the channel number of one demo
// multiplex typed in two digits: the tuner goes there at once and the screen shows the quality
// word that multiplex's signal figures give, with its level bar (read with PIL). "select" scans
// that channel and counts its television and radio services, "select" closes the counts, and the
// application ends on a running service with the list written. The quality words over signal
// figures the headend puts on air: multiplexes of the test's own on free channels, each with the
// figures of one case, and a channel where nothing is on air. The automatic search (the first
// entry) asks before it replaces the list, and after its counts the service watched before plays
// again with its banner; with every multiplex off air ("off_air") it finds nothing and the list
// stored before it stays.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <fstream>
#include <string>

namespace {

using namespace pcremote;

class ManualSearchOnAir : public DemoAppOnAirTest {
protected:
    // From the picture: the installation menu, "down" to its second entry, the manual search
    // (read on the screen: the second entry in the highlight colour, the first not), "select";
    // the channel the search opens on, empty when it did not open.
    std::string openManualSearch() {
        size_t from = receiver->mark();
        if (!openInstallationMenu()) return "";
        press(kDown);
        EXPECT_TRUE(screenShows("manual_search_menu.png", "120,246,675,297~f0a830 120,180,675,231!f0a830")) << "the focus is on the manual search";
        press(kSelect);
        return lineAfter("app/manualsearchdialog: opened on channel ", from, 60);
    }
};

// The word the screen gives a signal quality in percent.
std::string manualQualityWord(unsigned quality) {
    if (quality < 10) return "None";
    if (quality < 40) return "Poor";
    if (quality < 60) return "Medium";
    if (quality < 80) return "Good";
    return "Very good";
}

}  // namespace

TEST_F(ManualSearchOnAir, OneDemoChannelIsTunedShownAndScannedByKeys) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    // The last multiplex of the demo broadcast whose channel number has two different digits (the
    // remote drops a key equal to the newest one still waiting in its queue), and what it carries.
    const demobroadcast::Multiplex* last = nullptr;
    for (const demobroadcast::Multiplex& m : demobroadcast::demoPlan().multiplexes) {
        if (m.channel >= 10 && m.channel < 100 && m.channel / 10 != m.channel % 10) last = &m;
    }
    ASSERT_NE(nullptr, last);
    const demobroadcast::Multiplex& mux = *last;
    int tv = 0, radio = 0;
    for (const demobroadcast::Service& s : mux.services) {
        if (s.type == 0x01 || s.type == 0x16 || s.type == 0x19) ++tv;
        if (s.type == 0x02 || s.type == 0x0A) ++radio;
    }

    ASSERT_FALSE(openManualSearch().empty()) << "the manual search opens";

    size_t from = receiver->mark();
    press(int(mux.channel / 10));
    press(int(mux.channel % 10));
    const std::string channel = std::to_string(mux.channel);
    ASSERT_TRUE(receiver->waitFor("app/manualsearchdialog: channel " + channel + " tuned\n", 60, from));
    const std::string word = manualQualityWord(mux.quality);
    ASSERT_TRUE(receiver->waitFor(": " + word + "\n", 60, from)) << "the quality of channel " << channel << " reads " << word;
    // The focused number entry, the quality and level rows, the level bar part filled, and the
    // help bar's three panes spread along the bottom ("Exit" drawn in the right third).
    EXPECT_TRUE(screenShows("manual_search.png", "780,140,1840,186~f0a830 780,200,1840,246!f0a830 780,300,1840,324~4fa3e0 40,940,1880,1040~1e3352 "
                                                 "40,960,400,1030~f2f2f2 1290,960,1500,1030~f2f2f2"))
        << "the manual search shows channel " << channel;

    from = receiver->mark();
    press(kSelect);
    std::string scanned = lineAfter("app/manualsearchdialog: channel " + channel + " scanned: ", from, 180);
    EXPECT_EQ("result 1, " + std::to_string(tv + radio) + " services", scanned);
    // The counts wait for "select".
    EXPECT_TRUE(screenShows("manual_search_counts.png", "0,0,1920,1080~14233a"));
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/demoapp: manual search gave 1\n", 60, from));
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0" || s == "2"; }, 60));
    EXPECT_FALSE(first("rt_gsn").empty());
}

namespace {

// A copy of the demo broadcast's first multiplex on UHF channel `channel` with its own signal
// figures: a headend line.
std::string headendCopyOn(unsigned channel, unsigned strength, unsigned quality) {
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    const demobroadcast::Multiplex& mux = plan.multiplexes.front();
    return std::string(mux.t2 ? "T2" : "T") + " " + std::to_string(306000u + 8000u * channel) + " bandwidth=8 constellation=" + mux.constellation +
           " coderate=" + mux.codeRate + " guard=" + mux.guard + " fft=" + mux.fft + (mux.t2 ? " plp=" + std::to_string(mux.plpId) : std::string()) +
           " strength=" + std::to_string(strength) + " quality=" + std::to_string(quality) + " cell=" + std::to_string(mux.cellId) +
           " clock=" + demobroadcast::utcText(plan.clockUtc) + " file=" + mux.fileName() + "\n";
}

}  // namespace

// The quality word (and, where the word alone does not tell, the level bar) for the signal figures
// of the headend, read by the simulated demodulator and the front end of the porting layer: the
// bounds of each word, and a channel where nothing is on air (the front end's signal read fails
// and the screen says "None" with an empty bar). The cases follow one another so that each changes
// the word shown: the console tells the quality figure and the word when the word changes.
TEST_F(ManualSearchOnAir, QualityWordsForTheHeadendsSignalFigures) {
    struct Case {
        unsigned channel;
        bool onAir;
        unsigned strength, quality;
        const char* word;
        const char* levelBar;  // the level bar on the screen (1920 x 1080), checked when given
    } cases[] = {
        {45, true, 90, 80, "Very good", nullptr},
        {46, true, 30, 10, "Poor", nullptr},
        {47, true, 75, 79, "Good", nullptr},
        // Below 10: "None" though the figures are read: the level bar is full.
        {48, true, 100, 9, "None", "1700,300,1840,324~4fa3e0*20"},
        {49, true, 50, 40, "Medium", nullptr},
        {52, true, 60, 39, "Poor", nullptr},
        {53, true, 70, 60, "Good", nullptr},
        {54, true, 80, 59, "Medium", nullptr},
        {56, true, 100, 100, "Very good", nullptr},
        // Nothing on air: no figures, "None" and an empty level bar.
        {58, false, 0, 0, "None", "780,300,1840,324!4fa3e0"},
    };
    {
        std::ofstream headend(root + "/broadcast/headend.txt", std::ios::app);
        for (const Case& c : cases) {
            if (c.onAir) headend << headendCopyOn(c.channel, c.strength, c.quality);
        }
        ASSERT_TRUE(bool(headend));
    }
    for (const demobroadcast::Multiplex& m : demobroadcast::demoPlan().multiplexes) {
        for (const Case& c : cases) ASSERT_NE(m.channel, c.channel) << "a channel of the demo broadcast";
    }
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(openManualSearch().empty()) << "the manual search opens";

    for (const Case& c : cases) {
        const std::string channel = std::to_string(c.channel);
        size_t from = receiver->mark();
        press(int(c.channel / 10));
        press(int(c.channel % 10));
        ASSERT_TRUE(receiver->waitFor("app/manualsearchdialog: channel " + channel + " tuned\n", 60, from)) << receiver->seen().substr(from);
        const std::string prefix = "app/manualsearchdialog: signal quality ";
        if (std::string(c.word) != "None") {
            // The figure itself: the word comes from this multiplex, not from one tuned before.
            EXPECT_TRUE(receiver->waitFor(prefix + std::to_string(c.quality) + ": " + c.word + "\n", 60, from))
                << "channel " << channel << ": " << receiver->seen().substr(from);
        } else {
            // While the tuner acquires, the read gives no figures and the word may turn to "None"
            // already then (quality 0); the level bar tells which "None" stays.
            std::string line = lineAfter(prefix, from, 60);
            EXPECT_TRUE(line == std::to_string(c.quality) + ": None" || line == "0: None") << "channel " << channel << ": " << line;
        }
        if (c.levelBar != nullptr) {
            EXPECT_TRUE(screenShows("manual_search_signal_" + channel + ".png", c.levelBar)) << "channel " << channel << " level bar";
            // The word stayed while the screen was read (it refreshes every second).
            EXPECT_EQ(std::string::npos, receiver->seen().find(prefix, receiver->seen().find(prefix, from) + prefix.size()))
                << "channel " << channel << ": " << receiver->seen().substr(from);
        }
    }
    size_t from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/demoapp: manual search gave -1\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

TEST_F(ManualSearchOnAir, TheAutomaticSearchAsksFirstAndTheServiceWatchedPlaysAgain) {
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());

    // "No" (the left button) searches nothing and goes back to the installation menu.
    ASSERT_TRUE(openInstallationMenu());
    size_t from = receiver->mark();
    answerAutomaticSearch(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 15 opens\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("step: automatic search", from));

    // "Yes" (focused) searches; after the counts the service watched before plays again.
    from = receiver->mark();
    answerAutomaticSearch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/firsttimeinstallation: step: statistics\n", 600, from)) << receiver->seen().substr(from);
    size_t counted = receiver->mark();
    press(kSelect);
    std::string banner = lineAfter("app/demoappscreens: banner shows ", counted, 60);
    EXPECT_NE(std::string::npos, banner.find(watched)) << banner;
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << "the service runs: " << first("rt_gss");
    EXPECT_EQ(watched, first("rt_gsn"));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

TEST_F(ManualSearchOnAir, AnAutomaticSearchThatFindsNothingKeepsTheList) {
    std::string watched;
    startAndWatch(watched);
    ASSERT_FALSE(HasFatalFailure());
    const std::string channels = first("rt_gnlc");
    ASSERT_NE("0", channels);
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes) {
        receiver->type("off_air " + std::to_string(mux.frequencyKHz()) + " on\n");
    }

    ASSERT_TRUE(openInstallationMenu());
    size_t from = receiver->mark();
    answerAutomaticSearch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/firsttimeinstallation: step: statistics\n", 600, from)) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, receiver->seen().find("app/firsttimeinstallation: search: 1, 0 services\n", from)) << receiver->seen().substr(from);
    press(kSelect);
    EXPECT_EQ(channels + " stored services kept", lineAfter("app/demoapp: automatic search: nothing found, ", from, 60));
    EXPECT_EQ(channels, first("rt_gnlc")) << "the list stays";

    // The aerial back: "OK" on the message, and the service watched before plays again.
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes) {
        receiver->type("off_air " + std::to_string(mux.frequencyKHz()) + " off\n");
    }
    press(kSelect);
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60)) << "the service runs: " << first("rt_gss");
    EXPECT_EQ(watched, first("rt_gsn"));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
