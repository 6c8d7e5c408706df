// The primer supervisor with a tuner of the PC product and its PMT hub on the simulated broadcast
// of ffmpeg multiplexes, priming through a video primer manager of two primers: services of
// another multiplex are left out, priming waits for the PMT, a service without video makes no
// request.
#include "platform/chip/Demux.h"
#include "slx/av/VideoPrimerManager.h"
#include "slx/selection/PrimerSupervisor.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/RawSection.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/selection/SupervisorTestSupport.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/slx/selection/tuners/SelectionStreamsOnAir.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/MediaStreams.h"
#include "utilities/UString.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tunertest::H264_CHANNEL, tunertest::MPEG2_CHANNEL, tunertest::ONID;

class PrimingClient : public supervisortest::RecordingVideoClient {
public:
    explicit PrimingClient(VideoPrimerManager& manager) : m_manager(manager) {}
    VideoPrimerManager* getVideoPrimerManager() const override { return &m_manager; }

private:
    VideoPrimerManager& m_manager;
};

ZAZ_VideoPrimeParameters primed(unsigned pid, unsigned type = 2) { return ZAZ_VideoPrimeParameters{0, pid, type}; }

class PrimerSupervisorOnAir : public tunertest::SelectionStreamsOnAir {
protected:
    PrimerSupervisorOnAir() : client(manager) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startAir());
        ASSERT_TRUE(manager.initialise(2));
        supervisor.reset(new PrimerSupervisor(list, 0, *air.tuner, *air.pmtHub, client));
        ASSERT_TRUE(supervisor->initialise());
        EXPECT_EQ(PrimerSupervisor::IDLE, supervisor->state());
    }
    void TearDown() override {
        supervisor.reset();
        manager.releaseResources();
        stopAir();
    }

    int addService(unsigned id, int tsid, int channel) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, ONID, tsid, 0x3005, 256, -1, 13, 1,
                                 NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }
    void prime(const std::vector<int>& handles, bool onCurrentTuner) {
        VectorOfint services;
        for (int h : handles) services.push_back(h);
        PrimerSupervisor::clearPendingInstanceCount();
        supervisor->setServices(services, onCurrentTuner);
    }

    VideoPrimerManager manager;
    PrimingClient client;
    std::unique_ptr<PrimerSupervisor> supervisor;
};

TEST_F(PrimerSupervisorOnAir, PrimesTheServicesOfTheFirstServicesMultiplexOnceThePmtIsThere) {
    int two = addService(258, 0x1001, MPEG2_CHANNEL);
    int h264 = addService(514, 0x2002, H264_CHANNEL);
    int one = addService(257, 0x1001, MPEG2_CHANNEL);
    prime({two, h264, one}, false);
    EXPECT_EQ(1, PrimerSupervisor::pendingInstanceCount());
    // Any PMT of the multiplex makes the supervisor ready, so which services are primed depends on
    // which PMTs the hub holds when processing starts: process once the first service's PMT is in.
    ASSERT_TRUE(testsupport::waitFor([&] { return supervisor->state() == PrimerSupervisor::PMT_AVAILABLE; }));
    ASSERT_TRUE(testsupport::waitFor([&] { return !air.pmtHub->getPMT(258).isNull(); }));
    EXPECT_FALSE(manager.query(primed(0x210)));  // nothing before process
    supervisor->process();
    ASSERT_TRUE(testsupport::waitFor([&] { return manager.query(primed(0x210)); }));
    EXPECT_FALSE(manager.query(primed(0x300, 3)));  // another multiplex
    ASSERT_TRUE(testsupport::waitFor([&] { return supervisor->state() == PrimerSupervisor::IDLE; }));
    EXPECT_EQ(0, PrimerSupervisor::pendingInstanceCount());

    // On the tuner being watched the PMTs are at hand: priming follows process at once, and the
    // primer of a stream no longer wanted goes to the new one.
    ASSERT_TRUE(testsupport::waitFor([&] { return !air.pmtHub->getPMT(257).isNull(); }));
    prime({one, h264}, true);
    EXPECT_EQ(PrimerSupervisor::PMT_AVAILABLE, supervisor->state());
    supervisor->process();
    // 0x200 may be primed already from the first round (when PMT 257 was in by then): wait for
    // this round's end, not for the primer.
    ASSERT_TRUE(testsupport::waitFor([&] { return supervisor->state() == PrimerSupervisor::IDLE; }));
    ASSERT_TRUE(testsupport::waitFor([&] { return manager.query(primed(0x200)); }));
    EXPECT_FALSE(manager.query(primed(0x210)));
    EXPECT_FALSE(manager.query(primed(0x300, 3)));
}

TEST_F(PrimerSupervisorOnAir, ProcessWithoutServicesDoesNothingAndUnknownServicesOnlyLowerTheCount) {
    supervisor->process();
    EXPECT_EQ(PrimerSupervisor::IDLE, supervisor->state());
    int missing = addService(999, 0x1001, MPEG2_CHANNEL);  // not in the multiplex: no PMT
    prime({missing}, false);
    // Tuning, then waiting for the PMT, are passing states: any PMT of the multiplex counts as its
    // arrival, so the supervisor may be through both before a poll sees them. Only the end is
    // waited for: idle, with the count lowered and nothing primed.
    EXPECT_NE(PrimerSupervisor::IDLE, supervisor->state());
    supervisor->process();
    ASSERT_TRUE(testsupport::waitFor([&] { return supervisor->state() == PrimerSupervisor::IDLE; }));
    EXPECT_EQ(0, PrimerSupervisor::pendingInstanceCount());
    EXPECT_EQ(VideoPrimer::IDLE, manager.primerState(0));
    EXPECT_EQ(VideoPrimer::IDLE, manager.primerState(1));
}

TEST(PrimerSupervisorPmtTest, OnlyAVideoStreamMakesARequest) {
    dvbpsipeer::PmtRecord radio;
    radio.programme = 7;
    radio.pcrPid = 0x301;
    radio.streams = {{3, 0x301, {}}, {6, 0x302, {}}};
    dvbpsipeer::PmtRecord tv = radio;
    tv.streams.push_back({27, 0x300, {}});
    ZAZ_VideoPrimeParameters parameters = {0, 0x2000, 0};
    for (const dvbpsipeer::PmtRecord* record : {&radio, &tv}) {
        std::vector<dvbpsipeer::Bytes> sections = dvbpsipeer::generatePmt(*record);
        PMT pmt(0x100, 7);
        for (const dvbpsipeer::Bytes& s : sections) ASSERT_TRUE(pmt.insert(RawSection(0x100, s.data(), static_cast<unsigned>(s.size()))));
        EXPECT_EQ(record == &tv, PrimerSupervisor::getVideoPidAndStreamType(pmt, parameters));
    }
    EXPECT_EQ(0x300u, parameters.pid);
    EXPECT_EQ(3u, parameters.streamType);
}

}  // namespace
