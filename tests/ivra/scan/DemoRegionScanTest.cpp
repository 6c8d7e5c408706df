// The regional demo broadcast (tools/make-demo-broadcast.sh --regions) scanned through the facade
// of a set-top root: its network offers a region per multiplex and names them, so the UI list's
// renumbering in the UK asks the UI once for the viewer's region, offering every region found;
// the plain demo broadcast signals none and is never asked.
#include "slx/servicelist/AnyServiceList.h"
#include "tests/ivra/ScanControlTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace scancontrol;

namespace {

// The UI list, recording what renumbering asks of it.
class RegionScanAskingList : public UIList {
public:
    void getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion&) override {
        ++asked;
        for (const TargetRegion& r : regions) offered.push_back(r);
    }
    int asked = 0;
    std::vector<TargetRegion> offered;
};

class DemoRegionScan : public ScanControl {};

}  // namespace

TEST_F(DemoRegionScan, RenumberingAsksForTheRegionOnlyWhenTheNetworkOffersSeveral) {
    for (bool regional : {true, false}) {
        std::string folder = std::string(QUOLT_BINARY_DIR) + (regional ? "/demo-broadcast-regions" : "/demo-broadcast");
        ASSERT_TRUE(regional ? testsupport::makeRegionDemoBroadcast(folder) : testsupport::makeDemoBroadcast(folder));
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(folder + "/headend.txt")) << SimulatedBroadcast::instance().lastError();
        const demobroadcast::Plan& plan = regional ? demobroadcast::regionPlan() : demobroadcast::demoPlan();
        Box box;
        ASSERT_TRUE(box.started);
        box.api->setCountry(13);
        RegionScanAskingList ui;
        ASSERT_TRUE(ui.initialise(*box.api, IVRAServiceUserDataInfo{1, 4}));
        ASSERT_TRUE(box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL));
        ASSERT_TRUE(box.waitFor("scan finished", 280));
        ASSERT_TRUE(box.settled());
        ui.updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});
        ui.renumberServicesAndRemoveDuplicates(false, false, 1, 999, 800, 899);
        if (!regional) {
            EXPECT_EQ(0, ui.asked) << "no region is signalled";
            continue;
        }
        EXPECT_EQ(1, ui.asked);
        // Every multiplex's region, each once, named in the network's names.
        std::vector<std::string> offered;
        for (const TargetRegion& r : ui.offered) {
            ArrayOfRegionName names;
            box.api->queryRegionNames(r, names);
            offered.push_back(std::to_string(r.regionDepth()) + " " + std::to_string(r.primaryRegionCode()) + "/" +
                              std::to_string(r.regionDepth() >= 2 ? r.secondaryRegionCode() : 0) + " " +
                              (names.empty() ? std::string("?") : std::string(names[0].text().charArray())));
            EXPECT_EQ(CountryIF::getCountryCode("gbr"), r.countryCode());
        }
        std::vector<std::string> expected;
        for (const demobroadcast::Multiplex& mux : plan.multiplexes) {
            for (const demobroadcast::Region& r : mux.targetRegions) {
                std::string line = std::to_string(r.depth) + " " + std::to_string(r.primary) + "/" + std::to_string(r.secondary) + " " + r.name;
                if (std::find(expected.begin(), expected.end(), line) == expected.end()) expected.push_back(line);
            }
        }
        std::sort(expected.begin(), expected.end());
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(expected, offered);
        EXPECT_GE(offered.size(), 2u);
    }
}
