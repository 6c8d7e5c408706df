// Both tuners of the PC product locked on two multiplexes of the simulated broadcast at the same
// time, each feeding its own filter bank and PMT hub.
#include "platform/chip/Demux.h"
#include "platform/frontends/Headend.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/slx/acquisition/tuners/SimulatedTuner.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using hubtest::RecordingClient;
using hubtest::waitFor;

// Consecutive numbers from first: range(101, 3) is 101, 102 and 103.
std::set<unsigned> range(unsigned first, unsigned count) {
    std::set<unsigned> out;
    for (unsigned i = 0; i < count; ++i) out.insert(first + i);
    return out;
}

class TwoTunersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        // The two streams share no transport stream id and no programme number (1 to 4 here, 101
        // to 103 in the other), so anything reaching the wrong hub shows up.
        ASSERT_TRUE(hubtest::writeFile(m_root.broadcast("a.ts"), hubtest::multiplex(0x1001, 0, hubtest::programmes(1, 4))));
        ASSERT_TRUE(hubtest::writeFile(m_root.broadcast("b.ts"), hubtest::multiplex(0x2002, 0, hubtest::programmes(101, 3))));
        // The line order gives the multiplex index used in the test. The first is T2, for which
        // SimulatedTuner::tune() requests the first listed PLP, here 0; for the T line it passes 0
        // without reading the list.
        std::string headend = m_root.writeHeadend(
            "lock-delay-ms 0\n"
            "T2 474000 bandwidth=8 plp=0 bitrate=2000000 file=a.ts\n"
            "T  506000 bandwidth=8 bitrate=1500000 file=b.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    }
    // By now the test body's hubs and banks are gone, while the fixture's members still exist.
    void TearDown() override { Demux::instance().reset(); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

TEST_F(TwoTunersTest, TwoTunersFeedTheirOwnBanksAndHubsAtTheSameTime) {
    testing::internal::CaptureStdout();
    SimulatedTuner tuners[2] = {SimulatedTuner(0), SimulatedTuner(1)};
    ASSERT_TRUE(tuners[0].open());
    ASSERT_TRUE(tuners[1].open());
    testing::internal::GetCapturedStdout();
    FilterBank banks[2] = {FilterBank(0), FilterBank(1)};
    ASSERT_TRUE(banks[0].initialise());
    ASSERT_TRUE(banks[1].initialise());
    std::unique_ptr<PMTHub> hubs[2] = {std::unique_ptr<PMTHub>(new PMTHub(banks[0])), std::unique_ptr<PMTHub>(new PMTHub(banks[1]))};
    RecordingClient clients[2];
    for (unsigned i = 0; i < 2; ++i) {
        ASSERT_TRUE(hubs[i]->initialise());
        // Compared with the first hub's number, so the test does not depend on where numbering
        // starts. The check has force only for the second hub, which must be one higher.
        EXPECT_EQ(hubs[0]->getTunerId() + i, hubs[i]->getTunerId()) << "hub numbers in the order of initialisation";
        // Clients register and hubs attach before either tune, so the first lock and the tables
        // after it are not missed.
        hubs[i]->registerForPMTUpdates(clients[i], 0, false);
        tuners[i].attach(*hubs[i]);
    }

    std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
    ASSERT_EQ(2u, headend->multiplexes().size());
    testing::internal::CaptureStdout();
    // Both tunes come before any waiting, so the two streams play together. The results are
    // asserted after the capture ends, which keeps a failure message from being swallowed.
    bool locked0 = tuners[0].tune(*headend->multiplexes()[0]);
    bool locked1 = tuners[1].tune(*headend->multiplexes()[1]);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(locked0);
    ASSERT_TRUE(locked1);

    // One predicate covers both tuners, and the sets must match exactly: a programme from the
    // other multiplex fails it just as a missing one does.
    EXPECT_TRUE(waitFor([&] { return clients[0].programmesWith('u') == range(1, 4) && clients[1].programmesWith('u') == range(101, 3); }))
        << clients[0].programmesWith('u').size() << " and " << clients[1].programmesWith('u').size();
    EXPECT_EQ(0x1001u, hubs[0]->getTransportStreamId());
    EXPECT_EQ(0x2002u, hubs[1]->getTransportStreamId());
    // Each hub is asked for a programme that only the other multiplex carries.
    EXPECT_TRUE(hubs[0]->getPMT(101).isNull());
    EXPECT_TRUE(hubs[1]->getPMT(1).isNull());

    // Tuner 0 moves to the second multiplex: its cache empties and fills with that multiplex.
    clients[0].clear();
    // The client was cleared first because the wait below needs exactly 101 to 103; leftover
    // entries for 1 to 4 would keep it from ever matching.
    testing::internal::CaptureStdout();
    bool relocked = tuners[0].tune(*headend->multiplexes()[1]);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(relocked);
    // Tuner 1 is still on this multiplex, so both tuners now receive the same one.
    EXPECT_TRUE(waitFor([&] { return clients[0].programmesWith('u') == range(101, 3); }));
    EXPECT_TRUE(hubs[0]->getPMT(1).isNull());
    EXPECT_EQ(0x2002u, hubs[0]->getTransportStreamId());

    for (unsigned i = 0; i < 2; ++i) {
        // The tuner holds a plain pointer to the hub, so it lets go before the hub is destroyed.
        // The explicit reset also ends each hub while its client and bank are alive.
        tuners[i].detach(*hubs[i]);
        hubs[i]->deregisterFromPMTUpdates(clients[i]);
        hubs[i].reset();
    }
}

}  // namespace
