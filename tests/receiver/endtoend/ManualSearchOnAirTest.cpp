// The manual search in the running receiver, by keys at the simulated remote: on the demo
// broadcast and its list from one "SCAN", "menu", then the installation menu (the last entry of
// the main menu), its manual search (the second entry), the channel number of one demo
// multiplex typed in two digits: the tuner goes there at once and the screen shows the quality
// word that multiplex's signal figures give, with its level bar (read with PIL). "select" scans
// that channel and counts its television and radio services, "select" closes the counts, and the
// application ends on a running service with the list written.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <string>

namespace {

using namespace pcremote;

class ManualSearchOnAir : public DemoAppOnAirTest {};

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
    // remote drops a key equal to the one still waiting in its queue), and what it carries.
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

    size_t from = receiver->mark();
    ASSERT_TRUE(openInstallationMenu());
    // The manual search is the second entry: "down" moves the focus there (read on the screen:
    // the second entry in the highlight colour, the first not), then "select".
    press(kDown);
    ASSERT_TRUE(screenShows("manual_search_menu.png", "120,246,675,297~f0a830 120,180,675,231!f0a830")) << "the focus is on the manual search";
    press(kSelect);
    std::string opened = lineAfter("app/manualsearchdialog: opened on channel ", from, 60);
    ASSERT_FALSE(opened.empty()) << "the manual search opens";

    from = receiver->mark();
    press(int(mux.channel / 10));
    press(int(mux.channel % 10));
    const std::string channel = std::to_string(mux.channel);
    ASSERT_TRUE(receiver->waitFor("app/manualsearchdialog: channel " + channel + " tuned\n", 60, from));
    const std::string word = manualQualityWord(mux.quality);
    ASSERT_TRUE(receiver->waitFor(": " + word + "\n", 60, from)) << "the quality of channel " << channel << " reads " << word;
    // The focused number entry, the quality and level rows, the level bar part filled, and the
    // help bar's three panes spread along the bottom ("Exit" drawn in the right third).
    EXPECT_TRUE(screenShows("manual_search.png", "780,140,1840,186~f0a830 780,200,1840,246!f0a830 780,258,1840,288~4fa3e0 40,940,1880,1040~1e3352 "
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
