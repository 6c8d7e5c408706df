// The region chooser in the running receiver: on the regional demo broadcast (a target region per
// multiplex, named in the NIT), the menu's automatic search opens the chooser while the new list
// is numbered, with every region the network offers; keys choose the first named primary region
// (read on the screen with PIL), the search then ends with its services, and the counts close on
// "select".
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <set>
#include <string>

namespace {

using namespace pcremote;

class TargetRegionOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(receiverroot::installDemoBroadcast(root, true));
    }
};

}  // namespace

TEST_F(TargetRegionOnAir, TheAutomaticSearchAsksForTheRegionAndStoresTheChoice) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    std::set<std::string> regions;
    for (const demobroadcast::Multiplex& mux : demobroadcast::regionPlan().multiplexes) {
        for (const demobroadcast::Region& r : mux.targetRegions) regions.insert(r.name);
    }

    size_t from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
    press(kUp);
    sleep(1);
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 15 opens\n", 60, from));
    // The automatic search is the installation menu's first entry; the list is empty, so no
    // question comes before it.
    press(kSelect);
    std::string offered = lineAfter("app/targetregionselectordialog: opened with ", from, 400);
    ASSERT_EQ(std::to_string(regions.size()) + " regions", offered);
    // The chooser over the search: its panel, and the focused country row.
    EXPECT_TRUE(screenShows("target_region_on_air.png", "360,195,1560,885~14233a 360,195,1560,885~f0a830"));

    // The primary row, its first named region, then "select" down the rows to "OK".
    from = receiver->mark();
    press(kDown);
    sleep(1);
    press(kRight);
    sleep(1);
    for (int row = 0; row < 4; ++row) {
        press(kSelect);
        sleep(1);
    }
    std::string chosen = lineAfter("app/targetregionselectordialog: region chosen: ", from, 60);
    EXPECT_EQ(0u, chosen.find("depth 1 country 13 primary ")) << chosen;
    EXPECT_NE(std::string::npos, chosen.find("secondary -1 tertiary -1")) << chosen;
    std::string search = lineAfter("app/firsttimeinstallation: search: ", from, 400);
    EXPECT_EQ(0u, search.find("1, ")) << search;
}
