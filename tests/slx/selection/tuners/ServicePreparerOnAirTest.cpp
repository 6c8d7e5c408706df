// The service preparer with a tuner of the PC product and its PMT hub on the simulated
// broadcast: a service is prepared once its PMT has arrived from the air.
#include "platform/chip/Demux.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/selection/ServicePreparer.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/selection/RecordingStatusPublisher.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "utilities/CommandThread.h"
#include "utilities/UString.h"

namespace serviceprepareronairtest {

using namespace tunertest;

namespace {

// The base fixture puts multiplexes on channels 21 and 22 only, so a tune to channel 30 finds no
// signal.
class ServicePreparerOnAir : public TunerControlTest {
protected:
    void SetUp() override {
        TunerControlTest::SetUp();
        // The demux is one instance shared by the whole process, so it is reset on both sides of
        // each test.
        Demux::instance().reset();
        ASSERT_TRUE(list.initialise(100));
        // Programme 2 of channel 21's multiplex (transport stream 0x1001), and a service the
        // multiplex of channel 30 would carry.
        handle = addService(2, 0x1001, T2_CHANNEL);
        missingHandle = addService(9, 0x3003, EMPTY_CHANNEL);
        ASSERT_TRUE(preparerThread.initialise("ServicePreparer", 1, 4096, 256));
    }
    void TearDown() override {
        Demux::instance().reset();
        TunerControlTest::TearDown();
    }

    // Adds a list of one service as found on the channel and returns its handle, read from that
    // same array once the list has been given it.
    int addService(unsigned id, int tsid, int channel) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, 0x233A, tsid, 0x3005,
                                 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }

    CommonServiceList list{0x9000};
    CommandThread preparerThread;
    RecordingStatusPublisher publisher;
    int handle = -1;
    int missingHandle = -1;
};

}  // namespace

TEST_F(ServicePreparerOnAir, PreparedOnceThePmtArrives) {
    auto tuner = startTuner();
    ASSERT_NE(nullptr, tuner);
    FilterBank bank(0);
    ASSERT_TRUE(bank.initialise());
    PMTHub hub(bank);
    ASSERT_TRUE(hub.initialise());
    // The hub is declared after the tuner and so destroyed before it: it has to be detached at the
    // end, or the tuner would outlive a hub still attached to it.
    tuner->attach(hub);
    {
        // The inner scope destroys the preparer while the hub and tuner it was given by pointer
        // still exist and are attached.
        ServicePreparer preparer(0, preparerThread, list, &hub, tuner.get(), publisher);
        // The failing service goes first, which also shows that a failure does not stop the next
        // preparation.
        ASSERT_TRUE(preparer.prepareService(missingHandle, true));
        ASSERT_TRUE(waitFor([&] { return publisher.statuses().size() == 1; }));
        EXPECT_EQ(IVRA_SERVICE_PREPARATION_FAILED, publisher.last().status) << "nothing on channel 30";

        ASSERT_TRUE(preparer.prepareService(handle, true));
        // The publisher is not cleared in between, so the failure is status 1 and this result
        // status 2.
        ASSERT_TRUE(waitFor([&] { return publisher.statuses().size() == 2; }));
        RecordingStatusPublisher::Status status = publisher.last();
        EXPECT_EQ(IVRA_SERVICE_PREPARED, status.status);
        EXPECT_EQ(handle, status.handle);
        EXPECT_EQ(0, status.tuner);
        // Preparing reports tuner 0 but no decoder set.
        EXPECT_EQ(DECODER_SET_NONE, status.decoders);
        EXPECT_FALSE(hub.getPMT(2).isNull());
    }
    tuner->detach(hub);
}

}  // namespace serviceprepareronairtest
