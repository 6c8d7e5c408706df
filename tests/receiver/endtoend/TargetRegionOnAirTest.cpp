// The region chooser in the running receiver, by keys, on the regional demo broadcast (a target
// region per multiplex, named in the network's NIT): the first-time installation's search opens it
// while the new list is numbered, offering every region; keys choose the first named primary
// region, and the installation goes on to its end. After a restart the menu's automatic search
// opens it again on that choice; another region and "exit" leave it without a choice. The screens
// are read with PIL.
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
    std::string chooserOpens(size_t from) { return lineAfter("app/targetregionselectordialog: opened with ", from, 900); }
    // The installation's note of a step printed after `from`.
    bool step(const std::string& what, size_t from, int seconds = 60) { return receiver->waitFor("app/firsttimeinstallation: " + what + "\n", seconds, from); }
    // The menu's automatic search: the installation menu's first entry, and "Yes" (focused) to its
    // question, asked because a list is there.
    void menuAutoSearch() {
        ASSERT_TRUE(openInstallationMenu());
        answerAutomaticSearch(true);
    }
    // A key to the open chooser, and its effect noted after it.
    bool chooserKey(int key, const std::string& effect) {
        size_t from = receiver->mark();
        press(key);
        return receiver->waitFor("app/targetregionselectordialog: " + effect, 60, from);
    }
    // The counts after a search, closed with "select".
    void closeStatistics(size_t from) {
        ASSERT_TRUE(step("step: statistics", from, 600));
        press(kSelect);
    }
};

// The chooser's title band over the search's list (which has no such colour there), and the
// focused row in the highlight colour.
const char* const kChooserChecks = "400,220,1500,280~22477a 360,195,1560,885~f0a830";

}  // namespace

TEST_F(TargetRegionOnAir, TheSearchAsksForTheRegionAndTheChoiceSurvivesARestart) {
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
    ASSERT_EQ(offered + ", none preselected", opened) << "the network offers several regions";
    EXPECT_TRUE(screenShows("target_region_installation.png", kChooserChecks));

    // The primary row, its first named region; then down the rows ("select" acts as "down" off the
    // button) to "OK", each key once the one before has moved the focus or the choice.
    from = receiver->mark();
    ASSERT_TRUE(chooserKey(kDown, "focus on row 1"));
    ASSERT_TRUE(chooserKey(kRight, "row 1 shows item "));
    ASSERT_TRUE(chooserKey(kDown, "focus on row 2"));
    ASSERT_TRUE(chooserKey(kSelect, "focus on row 3"));
    ASSERT_TRUE(chooserKey(kDown, "focus on row 4"));
    press(kSelect);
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

    // ---- After a restart the menu's search opens the chooser on that choice; another region,
    // then "exit", chooses nothing. ----
    receiver.reset();
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::string::npos, receiver->seen().find("the first-time installation is due"));
    from = receiver->mark();
    menuAutoSearch();
    ASSERT_FALSE(HasFatalFailure());
    opened = chooserOpens(from);
    // (The search after a restart, with a service running, may miss a multiplex and its region.)
    const std::string preselected = ", preselected " + primary;
    ASSERT_GT(opened.size(), preselected.size()) << opened;
    ASSERT_EQ(preselected, opened.substr(opened.size() - preselected.size())) << "the choice survives a restart: " << opened;
    ASSERT_TRUE(screenShows("target_region_menu_search.png", kChooserChecks));
    from = receiver->mark();
    ASSERT_TRUE(chooserKey(kDown, "focus on row 1"));
    ASSERT_TRUE(chooserKey(kRight, "row 1 shows item "));
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/targetregionselectordialog: left without a choice\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("region chosen", from)) << "exit chooses nothing";
    closeStatistics(from);
}
