// The region chooser in the running receiver, by keys, on the regional demo broadcast (a target
// region per multiplex, named in the network's NIT): the first-time installation's search opens it
// while the new list is numbered, offering every region; keys choose the first named primary
// region, and the installation goes on to its end. The menu's automatic search opens it again on
// that choice; a different region chosen there and left with "exit" is not kept: after a restart
// the chooser still opens on the region of the installation. The screens are read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <set>
#include <string>

namespace {

using namespace pcremote;

class TargetRegionOnAir : public DemoAppOnAirTest {
protected:
    TargetRegionOnAir() { installation = true; }
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(receiverroot::installDemoBroadcast(root, true));
    }
    // The chooser's opening line after `from` ("4 regions, preselected ..."); empty when it does
    // not open.
    std::string chooserOpens(size_t from) { return lineAfter("app/targetregionselectordialog: opened with ", from, 240); }
    // The installation's note of a step printed after `from`.
    bool step(const std::string& what, size_t from, int seconds = 60) { return receiver->waitFor("app/firsttimeinstallation: " + what + "\n", seconds, from); }
    // The menu's automatic search: the installation menu's first entry.
    void menuAutoSearch() {
        ASSERT_TRUE(openInstallationMenu());
        press(kSelect);
    }
    // The counts after a search, closed with "select".
    void closeStatistics(size_t from) {
        ASSERT_TRUE(step("step: statistics", from, 600));
        press(kSelect);
    }
};

// The chooser's panel, and the focused row in the highlight colour.
const char* const kChooserChecks = "360,195,1560,885~14233a 360,195,1560,885~f0a830";

}  // namespace

TEST_F(TargetRegionOnAir, TheSearchAsksForTheRegionAndKeepsOnlyTheChosenOne) {
    std::set<std::string> names;
    for (const demobroadcast::Multiplex& mux : demobroadcast::regionPlan().multiplexes) {
        for (const demobroadcast::Region& r : mux.targetRegions) names.insert(r.name);
    }
    ASSERT_GE(names.size(), 2u);
    const std::string offered = std::to_string(names.size()) + " regions";

    // ---- The first-time installation: TV type, HDMI, then the search asks. ----
    start();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;
    ASSERT_TRUE(step("step: TV type", from));
    // Each step's note comes before its screen: keys wait for its chooser (orange) to be up.
    ASSERT_TRUE(screenShows("target_region_tv_type.png", "0,0,1920,1080~f0a830"));
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(step("step: HDMI resolution", from));
    ASSERT_TRUE(screenShows("target_region_hdmi.png", "600,316,780,350~f2f2f2 0,0,1920,1080~f0a830"));
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(step("step: automatic search", from));
    std::string opened = chooserOpens(from);
    if (opened.empty()) std::ofstream("/tmp/68c-region-seen.txt") << receiver->seen();
    ASSERT_EQ(offered + ", none preselected", opened) << "the network offers several regions";
    EXPECT_TRUE(screenShows("target_region_installation.png", kChooserChecks));

    // The primary row, its first named region; then down the rows ("select" acts as "down" off the
    // button) to "OK". No key follows itself, so the remote drops none.
    from = receiver->mark();
    for (int key : {kDown, kRight, kDown, kSelect, kDown, kSelect}) press(key);
    std::string chosen = lineAfter("app/targetregionselectordialog: region chosen: ", from, 60);
    ASSERT_EQ(0u, chosen.find("depth 1 country 13 primary ")) << chosen;
    ASSERT_NE(std::string::npos, chosen.find(" secondary -1 tertiary -1")) << chosen;
    const std::string primary = chosen.substr(0, chosen.find(" secondary"));

    closeStatistics(from);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(step("step: privacy", from));
    press(kDown);
    ASSERT_TRUE(screenShows("target_region_privacy_ok.png", "60,850,1860,885~f0a830"));
    size_t privacy = receiver->mark();
    press(kSelect);
    for (int round = 0; round < 120; ++round) {
        if (receiver->waitFor("app/firsttimeinstallation: the first-time installation is done", 1, privacy)) break;
        if (receiver->waitFor("app/firsttimeinstallation: step: no network", 1, privacy)) {
            press(kSelect);
            break;
        }
    }
    ASSERT_TRUE(receiver->waitFor("app/firsttimeinstallation: the first-time installation is done", 60, privacy));

    // ---- The menu's search opens on the choice; another region, then "exit", keeps nothing. ----
    from = receiver->mark();
    menuAutoSearch();
    ASSERT_FALSE(HasFatalFailure());
    opened = chooserOpens(from);
    EXPECT_EQ(offered + ", preselected " + primary, opened);
    from = receiver->mark();
    press(kDown);
    ASSERT_TRUE(screenShows("target_region_primary_row.png", kChooserChecks));
    press(kRight);
    ASSERT_TRUE(screenShows("target_region_other_region.png", kChooserChecks));
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/targetregionselectordialog: left without a choice\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("region chosen", from)) << "exit chooses nothing";
    closeStatistics(from);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/firsttimeinstallation: search: 1, ", 60, from));

    // ---- After a restart the installation's choice is still the one offered first. ----
    receiver.reset();
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::string::npos, receiver->seen().find("the first-time installation is due"));
    from = receiver->mark();
    menuAutoSearch();
    ASSERT_FALSE(HasFatalFailure());
    opened = chooserOpens(from);
    EXPECT_EQ(offered + ", preselected " + primary, opened) << "the choice survives a restart; exit wrote nothing";
    from = receiver->mark();
    press(kExit);
    closeStatistics(from);
}
