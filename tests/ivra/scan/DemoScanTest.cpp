// What the console's "SCAN" does, on the demo broadcast (tools/make-demo-broadcast.sh): a scan of
// channels 21 to 68 through the facade of a set-top root; every channel reported in order, every
// service of the tool's plan with its SDT name and NIT number; the UI merges, numbers and saves
// the list, and a new root reads the same list and the tuner settings back.
#include "slx/servicelist/AnyServiceList.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "tests/ivra/ScanControlTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <map>

using namespace scancontrol;

namespace {

// Each channel starts and finishes, in order, and the scan finishes once; the services found per
// channel, by channel.
std::map<int, int> channelsInOrder(const std::vector<std::string>& lines, int first, int last) {
    std::map<int, int> found;
    size_t at = 0;
    for (int channel = first; channel <= last; ++channel) {
        EXPECT_LT(at + 1, lines.size()) << "channel " << channel;
        if (at + 1 >= lines.size()) return found;
        EXPECT_EQ("started " + std::to_string(channel), lines[at++]);
        std::string prefix = "finished " + std::to_string(channel) + ": ";
        EXPECT_EQ(0u, lines[at].rfind(prefix, 0)) << lines[at];
        found[channel] = std::atoi(lines[at++].c_str() + prefix.size());
    }
    EXPECT_EQ(at + 1, lines.size());
    if (at < lines.size()) {
        EXPECT_EQ("scan finished", lines[at]);
    }
    return found;
}

class DemoScan : public ScanControl {};

}  // namespace

TEST_F(DemoScan, ChannelRangeScanFindsThePlanAndTheListIsSavedAndReadBack) {
    std::string folder = std::string(QUOLT_BINARY_DIR) + "/demo-broadcast";
    ASSERT_TRUE(testsupport::makeDemoBroadcast(folder));
    ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(folder + "/headend.txt")) << SimulatedBroadcast::instance().lastError();
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();

    std::map<std::string, int> numbers;
    {
        Box box;
        ASSERT_TRUE(box.started);
        box.api->setCountry(13);
        UIList ui;
        ASSERT_TRUE(ui.initialise(*box.api, IVRAServiceUserDataInfo{1, 4}));
        ASSERT_TRUE(box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL));
        ASSERT_TRUE(box.waitFor("scan finished", 280));
        ASSERT_TRUE(box.settled());
        std::map<int, int> found = channelsInOrder(box.log.lines(), 21, 68);

        // The UI merges the scan into its view (services outside the view count as deleted).
        ui.updateFromLastScan(IVRAServiceListUpdateOptions{1, 0, 1, 0, 0, nullptr});

        // Each multiplex of the plan on its channel, with its services' SDT names and NIT numbers.
        unsigned services = 0;
        for (const demobroadcast::Multiplex& mux : plan.multiplexes) {
            EXPECT_EQ(static_cast<int>(mux.services.size()), found[static_cast<int>(mux.channel)]) << "channel " << mux.channel;
            services += static_cast<unsigned>(mux.services.size());
            for (const demobroadcast::Service& s : mux.services) {
                int handle = -1;
                ASSERT_TRUE(box.api->getServiceHandleFromDvbService(static_cast<int>(plan.originalNetworkId), static_cast<int>(mux.tsid),
                                                                    static_cast<int>(s.id), handle))
                    << s.name;
                UString name;
                ASSERT_TRUE(box.api->queryServiceName(handle, name));
                EXPECT_EQ(s.name, name.charArray());
                int lcn = 0;
                ASSERT_TRUE(box.api->queryServiceLogicalChannelNumber(handle, lcn));
                EXPECT_EQ(static_cast<int>(s.lcn), lcn) << s.name;
            }
        }
        EXPECT_EQ(services, box.log.handles().size());

        // The UI numbers: the shared number of the regional services goes to the
        // stronger signal (channel 23 over 35), the other into the free range; the HD simulcast
        // service takes its HD number and the SD service its number.
        ASSERT_EQ(static_cast<int>(services), ui.size());
        ui.renumberServicesAndRemoveDuplicates(false, false, 1, 999, 800, 899);
        for (int i = 0; i < ui.size(); ++i) numbers[ui.name(i).charArray()] = ui.rsn(i);
        EXPECT_EQ(8, numbers["Quolt Local North"]);
        EXPECT_EQ(800, numbers["Quolt Local South"]);
        EXPECT_EQ(1, numbers["Quolt One HD"]);
        EXPECT_EQ(101, numbers["Quolt One"]);
        EXPECT_EQ(2, numbers["Quolt Two"]);
        EXPECT_EQ(700, numbers["Quolt Radio One"]);
        ASSERT_TRUE(ui.writeToPersistentStorage());
    }
    Box again;
    ASSERT_TRUE(again.started);
    // The scan's end wrote the tuner settings: the next start is no first-time installation and
    // knows the tuning of each multiplex of the plan.
    EXPECT_FALSE(again.setTop->firstTimeStart());
    ASSERT_NE(nullptr, again.setTop->terrestrialTunerCache());
    EXPECT_EQ(static_cast<int>(plan.multiplexes.size()), again.setTop->terrestrialTunerCache()->size());
    UIList ui;
    ASSERT_TRUE(ui.initialise(*again.api, IVRAServiceUserDataInfo{1, 4}));
    ASSERT_TRUE(ui.readFromPersistentStorage());
    std::map<std::string, int> read;
    for (int i = 0; i < ui.size(); ++i) read[ui.name(i).charArray()] = ui.rsn(i);
    EXPECT_EQ(numbers, read);
}
