// The broadcast client over the control task on a null set-top: the service statuses relayed to
// the channel-change listeners, the registries, channel changes handed to the UI, the channel of a
// delivery system descriptor, the rating names and threshold, and the programme query that each
// thread keeps for itself.
#include "hbb_solvane_src/HbbDvbSolvaneBroadcastClient.h"

#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/VideoBroadcastObject.h"
#include "ivra/IVRAServiceList.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "tests/app/PreferencesControl.h"
#include "tests/hbb_solvane_src/RecordingHbbTvUI.h"
#include "tests/support/WaitFor.h"
#include "utilities/FunctionCommand.h"
#include "utilities/PrioritisedCommandThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class EmptyList : public IVRAServiceList {
public:
    IVRAServiceUserData* newUserData(int) override { return nullptr; }
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
};

struct Heard {
    int channel;
    int tuner;
    int status;
};

void heard(int channel, int tuner, HBB_DVB_ChannelChangeStatus status, void* userData) {
    static_cast<std::vector<Heard>*>(userData)->push_back({channel, tuner, status});
}

class HbbDvbSolvaneBroadcastClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.initialise()); }

    apptest::PreferencesControl control;
    EmptyList services;
    hbbuitest::RecordingHbbTvUI ui;
    HbbDvbSolvaneBroadcastClient client{control.facade, services, ui};
};

TEST_F(HbbDvbSolvaneBroadcastClientTest, ServiceStatusesReachTheListenersMappedAndOnlyStartsMakeAServiceCurrent) {
    std::vector<Heard> first;
    std::vector<Heard> second;
    ASSERT_TRUE(client.registerChannelChange(&heard, &first));
    EXPECT_FALSE(client.registerChannelChange(&heard, &first));
    EXPECT_FALSE(client.registerChannelChange(nullptr, &first));
    ASSERT_TRUE(client.registerChannelChange(&heard, &second));
    EXPECT_EQ(-1, client.getCurrentChannel());
    client.serviceStatus(0x1001, 0, 0, DecoderSet(0), IVRAServiceStatus(7));
    EXPECT_EQ(-1, client.getCurrentChannel());
    client.serviceStatus(0x1001, 0, 0, DecoderSet(0), IVRAServiceStatus(0));
    EXPECT_EQ(0x1001, client.getCurrentChannel());
    // The same status again for the current channel is not relayed; for another it is.
    client.serviceStatus(0x1001, 0, 0, DecoderSet(0), IVRAServiceStatus(0));
    client.serviceStatus(0x1002, 0, 1, DecoderSet(0), IVRAServiceStatus(0));
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ(256, first[0].status);
    EXPECT_EQ(255, first[1].status);
    EXPECT_EQ(0x1002, first[2].channel);
    EXPECT_EQ(1, first[2].tuner);
    EXPECT_EQ(3u, second.size());
    EXPECT_TRUE(client.deregisterChannelChange(&heard, &second));
    EXPECT_FALSE(client.deregisterChannelChange(&heard, &second));
    client.serviceStatus(0x1002, 0, 1, DecoderSet(0), IVRAServiceStatus(5));
    EXPECT_EQ(4u, first.size());
    EXPECT_EQ(3u, second.size());
    EXPECT_EQ(1, first.back().status);
}

TEST_F(HbbDvbSolvaneBroadcastClientTest, TheStatusTableMapsTheTwelveControlStatuses) {
    const int expected[] = {255, 255, 4, 6, -1, 1, -1, 256, 7, -1, 3, -1, -1, -1};
    for (int status = 0; status < 14; ++status) {
        EXPECT_EQ(expected[status], HbbDvbSolvaneBroadcastClient::channelChangeStatusOf(status)) << status;
    }
    EXPECT_EQ(-1, HbbDvbSolvaneBroadcastClient::channelChangeStatusOf(-1));
}

// The four methods through the UI answer 1 (the outcome comes as a service status); a method
// there is none of changes nothing and answers 0 instead of a success that never comes.
TEST_F(HbbDvbSolvaneBroadcastClientTest, ChannelChangesGoToTheUIAndAnUnknownMethodIsRefused) {
    client.serviceStatus(0x1005, 0, 0, DecoderSet(0), IVRAServiceStatus(0));
    EXPECT_EQ(1, client.selectChannel(HBB_DVB_RESELECT_THROUGH_UI, 7));
    EXPECT_EQ(1, client.selectChannel(HBB_DVB_PREVIOUS_CHANNEL, 7));
    EXPECT_EQ(1, client.selectChannel(HBB_DVB_NEXT_CHANNEL, 7));
    EXPECT_EQ(1, client.selectChannel(HBB_DVB_CHANNEL_BY_ID, 0x1009));
    EXPECT_EQ(0, client.selectChannel(9, 0x1009));
    EXPECT_EQ(0, client.selectChannel(-1, 0x1009));
    EXPECT_EQ(1, client.stopCurrentChannel());
    const std::vector<std::string> expected = {"select 4101", "previous", "next", "select 4105", "deselect"};
    EXPECT_EQ(expected, ui.calls);
    EXPECT_EQ(0, client.selectIpChannel(HBB_DVB_NEXT_CHANNEL, 0));  // an empty list
}

TEST_F(HbbDvbSolvaneBroadcastClientTest, DeliverySystemDescriptorsGiveTheirChannelDetails) {
    struct Case {
        std::vector<unsigned char> bytes;
        bool ok;
        int networkType, frequency, bandwidth, symbolRate;
    };
    const Case cases[] = {
        // Terrestrial 490 MHz (49,000,000 in units of 10 Hz), 8 MHz.
        {{0x5A, 11, 0x02, 0xEB, 0xAE, 0x40, 0x1F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, 17, 490000, 8000, 0},
        {{0x5A, 11, 0x02, 0xEB, 0xAE, 0x40, 0x7F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, 17, 490000, 5000, 0},
        {{0x5A, 11, 0x02, 0xEB, 0xAE, 0x40, 0x9F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0, 0, 0, 0},  // code 4
        // Satellite 11.778 GHz (01177800 BCD, units of 10 kHz), 27.5 Msym/s, DVB-S2, horizontal.
        {{0x43, 11, 0x01, 0x17, 0x78, 0x00, 0x01, 0x92, 0x05, 0x02, 0x75, 0x00, 0x03}, true, 32, 11778000, 0, 27500},
        // Cable 346 MHz (0346.0000 BCD, units of 100 Hz), 6.9 Msym/s, 64-QAM.
        {{0x44, 11, 0x03, 0x46, 0x00, 0x00, 0xFF, 0xF0, 0x03, 0x00, 0x69, 0x00, 0x05}, true, 4, 346000, 0, 6900},
        {{0x5A, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0, 0, 0},
        {{0x41, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RFChannelDetails details;
        ASSERT_EQ(c.ok, HbbDvbSolvaneBroadcastClient::detailsOfDescriptor(c.bytes.data(), details)) << int(c.bytes[0]);
        if (!c.ok) continue;
        EXPECT_EQ(c.networkType, details.networkType());
        EXPECT_EQ(c.frequency, details.frequency());
        if (c.bandwidth) EXPECT_EQ(c.bandwidth, details.bandwidth());
        if (c.symbolRate) EXPECT_EQ(c.symbolRate, details.symbolRate());
    }
    RFChannelDetails none;
    EXPECT_FALSE(HbbDvbSolvaneBroadcastClient::detailsOfDescriptor(nullptr, none));
    EXPECT_EQ(-1, client.createChannelByDescriptor(cases[5].bytes.data(), 1));
}

TEST_F(HbbDvbSolvaneBroadcastClientTest, RatingNamesAndTheSingleScheme) {
    const struct {
        unsigned code;
        const char* name;
    } names[] = {{0, "parental_rating_unrestricted"},      {4, "parental_rating_minimum_age_4"},
                 {18, "parental_rating_minimum_age_18"},   {19, "parental_rating_generic_x_rated"},
                 {101, "parental_rating_france_parental_approval"}, {110, "parental_rating_spain_x_rated"},
                 {123, "parental_rating_australia_pg"},    {127, "parental_rating_australia_r"},
                 {132, "parental_rating_sweden_adult"},    {255, "parental_rating_unknown"},
                 {1, "parental_rating_invalid"},           {128, "parental_rating_invalid"},
                 {300, "parental_rating_invalid"}};
    for (const auto& n : names) EXPECT_STREQ(n.name, HbbDvbSolvaneBroadcastClient::ratingName(n.code)) << n.code;
    EXPECT_EQ(1, client.getNumParentalRatingSchemes());
    EXPECT_STREQ("dvb-si", client.getParentalRatingSchemeNameByIndex(0));
    EXPECT_EQ(nullptr, client.getParentalRatingSchemeNameByIndex(1));
    EXPECT_EQ(0, client.getParentalRatingSchemeIndexByName("dvb-si"));
    EXPECT_FALSE(client.isParentalRatingSchemeSupported("dvb-s"));
    HBB_DVB_ParentalRating* threshold = nullptr;
    ASSERT_TRUE(client.getParentalRatingSchemeThresholdByIndex(0, &threshold));
    EXPECT_STREQ("dvb-si", threshold->schemeName);
    EXPECT_EQ(int(control.facade.getParentalRating()) - 3, threshold->value);
    EXPECT_STREQ(HbbDvbSolvaneBroadcastClient::ratingName(control.facade.getParentalRating()), threshold->name);
    EXPECT_EQ(1, client.getNumParentalRatings(1));
    EXPECT_EQ(0, client.getNumParentalRatings(2));
    EXPECT_EQ(1, client.getParentalRatingIdByIndex(0, 1));
    EXPECT_EQ(-1, client.getParentalRatingIdByIndex(1, 1));
    int userData = 0;
    EXPECT_TRUE(client.registerParentalBlock([](int, void*) {}, &userData));
}

TEST_F(HbbDvbSolvaneBroadcastClientTest, ComponentsOfTheThreeTypesAreListedAndAnotherTypeWritesNothing) {
    HBB_AVComponentList list;
    std::memset(&list, 0x5A, sizeof list);
    EXPECT_FALSE(client.getComponents(3, &list));
    EXPECT_EQ(0x5A5A5A5A, list.count);
    for (int type = 0; type < 3; ++type) {
        list.count = 7;
        EXPECT_TRUE(client.getComponents(type, &list)) << type;
        EXPECT_EQ(0, list.count) << type;  // no service presented: no sources
    }
    HBB_AVComponent component{};
    component.type = HBB_COMPONENT_AUDIO;
    component.pid = 0x1F6;
    EXPECT_FALSE(client.selectComponent(component));
    EXPECT_FALSE(client.unselectComponent(component));
    component.type = 5;
    EXPECT_FALSE(client.selectComponent(component));
}

TEST_F(HbbDvbSolvaneBroadcastClientTest, EachThreadKeepsItsOwnProgrammeQuery) {
    // Without programme data a query finds nothing; the count of one thread does not leak into
    // another's range checks.
    EXPECT_EQ(0, client.getNumProgrammes(-1, 1, 0, 3600));
    EXPECT_EQ(-1, client.getProgramIdByIndex(0));
    HBB_DVB_Program programme{};
    EXPECT_FALSE(client.getProgramInfo(0, &programme));
    EXPECT_FALSE(client.getProgramInfo(-1, &programme));
    int other = -2;
    std::thread([&] { other = client.getProgramIdByIndex(0); }).join();
    EXPECT_EQ(-1, other);
}

// Every object the checker is asked about exists; what the objects raise is counted.
struct AllValid : AnyVideoBroadcastObjectInstanceChecker {
    bool isInstanceValid(const VideoBroadcastObject*) override { return true; }
};
struct Counted : AnyVbObjectEventGenerator {
    std::atomic<int> raised{0};
    bool generateChannelChangeError(const std::string&, HBB_DVB_ChannelChangeStatus) override { return ++raised, true; }
    bool generateChannelChangeSucceeded(const std::string&) override { return ++raised, true; }
    bool generatePlayStateChanged(int) override { return ++raised, true; }
    bool generateProgrammesChanged() override { return ++raised, true; }
    bool generateStreamEvent(void*, const std::string&, const std::string&, const std::string&, const std::string&,
                             StreamEventStatus) override {
        return ++raised, true;
    }
    bool generateFullScreenChanged() override { return ++raised, true; }
    bool generateRecordingEvent(int, int, const std::string&) override { return ++raised, true; }
    bool generatePlaySpeedChangedEvent(int) override { return ++raised, true; }
    bool generatePlayPositionChangedEvent(int) override { return ++raised, true; }
};

// More pages' video/broadcast objects than the browser's command queue holds, and its thread
// busy in a command that then needs the client's lock: the client reports under that lock, and
// the objects' reports never wait for room in the queue, so the report ends (the reports that do
// not fit are dropped) and the thread gets the lock after.
TEST_F(HbbDvbSolvaneBroadcastClientTest, ReportsToMoreObjectsThanTheCommandQueueHoldsNeverWaitForIt) {
    ASSERT_TRUE(hbb::InitialiseChannelSelection(&client));
    ASSERT_TRUE(hbb::InitialisePvr(&client));
    ASSERT_TRUE(hbb::InitialiseEitInfo(&client));
    PrioritisedCommandThread thread;
    ASSERT_TRUE(thread.initialise("VbReportsTest", ZIDAD_TaskPriority(2), 0x40000, 16));
    AllValid checker;
    Counted events;
    std::vector<std::unique_ptr<VideoBroadcastObject>> objects;
    for (int i = 0; i < 40; ++i) {
        objects.emplace_back(new VideoBroadcastObject(thread, checker));
        ASSERT_TRUE(objects.back()->initialise(&events));
    }
    std::promise<void> busy, release;
    std::atomic<bool> gotTheLock{false};
    ASSERT_TRUE(thread.enqueueCommand(new FunctionCommand([&] {
        busy.set_value();
        release.get_future().wait();
        // The command thread's own call into the client, as an object's release makes.
        gotTheLock = client.registerChannelChange(&heard, nullptr) && client.deregisterChannelChange(&heard, nullptr);
    })));
    busy.get_future().wait();
    std::atomic<bool> reported{false};
    std::thread control([&] {
        client.serviceStatus(0x1001, 0, 0, DecoderSet(0), IVRAServiceStatus(0));
        reported = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&] { return reported.load(); })) << "the report waited for the command queue";
    release.set_value();
    control.join();
    std::promise<void> drained;
    ASSERT_TRUE(testsupport::waitFor([&] { return thread.enqueueCommand(new FunctionCommand([&] { drained.set_value(); })); }));
    drained.get_future().wait();
    EXPECT_TRUE(gotTheLock.load());
    objects.clear();
    thread.terminateAndWaitForExit();
    hbb::DeinitialiseAll();
}

}  // namespace

