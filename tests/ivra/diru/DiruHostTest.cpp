// The host functions of the DSM-CC engine over the transport-stream file player: the MHEG PMT
// client fans the hub's PMTs out to its call-backs, section filters are refused for presented
// PIDs and hand only long-form sections over, and the engine on the looped capture mounts the
// service's MHEG carousel and finds its boot application.
#include "dsmcc_src/Module.h"
#include "dsmcc_src/ModuleAssembler.h"
#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/DiruHost.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "ivra/diru/DiruPmtClient.h"
#include "ivra/diru/FilterInstance.h"
#include "tests/ivra/diru/PresentingSupervisor.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "platform/chip/Demux.h"
#include "platform/chip/FilePlayback.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "tests/support/WaitFor.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <atomic>

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace diruhosttest {

const unsigned kWaitMs = 60000;
const TransportStreamAddress kAddress = TransportStreamAddress(21);

using Supervisor = diruhostfake::PresentingSupervisor;

struct Services : AnyServiceLookupProvider {
    bool lookupServiceInformation(int handle, DIRU_DVBService& out) const override {
        if (handle != 7) return false;
        out = DIRU_DVBService{0x3005, 0x233A, 4164, 4352};
        return true;
    }
};

// What the PMT call-backs received, per call-back.
struct PmtLog {
    std::mutex mutex;
    std::map<int, std::set<int>> updates;  // call-back id -> programmes
    std::set<int> programmes(int id) {
        std::lock_guard<std::mutex> lock(mutex);
        return updates[id];
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        updates.clear();
    }
};
PmtLog* s_log = nullptr;
void callbackA(int programme, const unsigned char* pmt, unsigned, int, void*) {
    if (!pmt || !s_log) return;
    std::lock_guard<std::mutex> lock(s_log->mutex);
    s_log->updates[1].insert(programme);
}
void callbackB(int programme, const unsigned char* pmt, unsigned, int, void*) {
    if (!pmt || !s_log) return;
    std::lock_guard<std::mutex> lock(s_log->mutex);
    s_log->updates[2].insert(programme);
}

class DiruHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
        m_hub.reset(new PMTHub(m_bank));
        ASSERT_TRUE(m_hub->initialise());
        m_client.reset(new DiruPmtClient(m_hub.get(), nullptr));
        ASSERT_TRUE(m_client->initialise());
        s_log = &m_log;
    }
    void TearDown() override {
        m_client.reset();
        m_hub.reset();
        m_player.stop();
        s_log = nullptr;
    }
    void play(const char* file) {
        std::string error;
        ASSERT_TRUE(m_player.start(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + file, 8000000, true, &error)) << error;
        m_hub->activate(kAddress);
    }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    FilePlayback m_player{ZAZ_PLAYBACK_INPUT_TS_PLAYER};
    std::unique_ptr<PMTHub> m_hub;
    std::unique_ptr<DiruPmtClient> m_client;
    PmtLog m_log;
    Supervisor m_supervisor;
    Services m_services;
    DiruHost m_host{[this](int t) -> AnyFilterBank* { return t == 0 ? &m_bank : nullptr; },
                    [this](int t) -> AnyServiceSupervisor* { return t == 0 ? &m_supervisor : nullptr; }, &m_services};
};

TEST_F(DiruHostTest, PmtClientFansOutAndDetachesWithTheLastCallback) {
    play("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    EXPECT_TRUE(DiruPmtClient::registerPMTObserver(0, callbackA, nullptr));
    EXPECT_FALSE(DiruPmtClient::registerPMTObserver(0, callbackA, nullptr));  // the same function twice
    EXPECT_FALSE(DiruPmtClient::registerPMTObserver(1, callbackB, nullptr));  // no hub on tuner 1
    EXPECT_FALSE(DiruPmtClient::registerPMTObserver(5, callbackB, nullptr));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_log.programmes(1).count(4352) > 0; }, kWaitMs));
    // A second function: both receive the PMTs again.
    m_log.clear();
    EXPECT_TRUE(DiruPmtClient::registerPMTObserver(0, callbackB, nullptr));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_log.programmes(1).count(4352) && m_log.programmes(2).count(4352); }, kWaitMs));
    // Removing one call-back leaves the other attached.
    EXPECT_TRUE(DiruPmtClient::deregisterPMTObserver(0, callbackB));
    m_log.clear();
    EXPECT_TRUE(DiruPmtClient::getPMTforService(0, 4352));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_log.programmes(1).count(4352) > 0; }, kWaitMs));
    EXPECT_TRUE(m_log.programmes(2).empty());
    EXPECT_TRUE(DiruPmtClient::deregisterPMTObserver(0, callbackA));
    EXPECT_FALSE(DiruPmtClient::getPMTforService(3, 4352));
}

TEST(DiruHostIndexTest, ServiceIndexRow) {
    DIRU_DVBService news{};
    news.networkId = -1;
    news.originalNetworkId = 0x233A;
    news.transportStreamId = 0x1004;
    news.serviceId = 4352;
    auto indexOf = [](const DIRU_DVBService& s, int& handle) {
        if (s.serviceId != 4352) return false;
        handle = 12;
        return true;
    };
    DiruHost host(nullptr, nullptr, nullptr, indexOf);
    int index = 99;
    EXPECT_FALSE(host.siGetDVBServiceIndex(nullptr, &index));
    EXPECT_EQ(99, index);  // nothing written
    EXPECT_FALSE(host.siGetDVBServiceIndex(&news, nullptr));
    ASSERT_TRUE(host.siGetDVBServiceIndex(&news, &index));
    EXPECT_EQ(12, index);
    DIRU_DVBService other = news;
    other.serviceId = 4353;
    EXPECT_FALSE(host.siGetDVBServiceIndex(&other, &index));
    EXPECT_EQ(-1, index);
    // Without a service list or tuner to ask: not found.
    DiruHost bare(nullptr, nullptr, nullptr);
    index = 99;
    EXPECT_FALSE(bare.siGetDVBServiceIndex(&news, &index));
    EXPECT_EQ(-1, index);
}

TEST(DiruPmtClientTest, NothingWithoutAnInstance) {
    ASSERT_EQ(nullptr, DiruPmtClient::instance());
    EXPECT_FALSE(DiruPmtClient::getPMTforService(0, 4352));
    EXPECT_FALSE(DiruPmtClient::registerPMTObserver(0, callbackA, nullptr));
}

struct Lender {
    unsigned char buffer[4096];
    // Counted on the filter bank's thread, read by the test.
    std::atomic<unsigned> released{0}, ready{0}, readyPid{0};
    static unsigned char* request(void* self, unsigned) { return static_cast<Lender*>(self)->buffer; }
    static void sectionReady(void*, void* self, unsigned pid, unsigned char*) {
        ++static_cast<Lender*>(self)->ready;
        static_cast<Lender*>(self)->readyPid = pid;
    }
    static void release(void* self, unsigned char*) { ++static_cast<Lender*>(self)->released; }
    // A description of any section lending this buffer.
    DIRU_FilterDescription description() {
        DIRU_FilterDescription d;
        d.userData = this;
        d.requestBuffer = Lender::request;
        d.sectionReady = Lender::sectionReady;
        d.releaseBuffer = Lender::release;
        return d;
    }
};

TEST_F(DiruHostTest, FiltersRefusePresentedPidsAndPassOnlyLongSections) {
    DIRU_FilterDescription video;
    video.pid = 0x1F5;
    EXPECT_EQ(nullptr, m_host.requestFilter(0, video));
    DIRU_FilterDescription carousel;
    carousel.pid = 0x1C21;
    EXPECT_EQ(nullptr, m_host.requestFilter(1, carousel));  // no supervisor on tuner 1
    void* filter = m_host.requestFilter(0, carousel);
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(1, m_host.cancelFilter(filter));
    EXPECT_EQ(0, m_host.cancelFilter(nullptr));

    Lender lender;
    FilterInstance instance(m_bank, lender.description());
    unsigned char* b = instance.getBuffer(10);
    b[1] = 0x30;  // section syntax indicator clear
    instance.filledBuffer(0x1C21, b);
    EXPECT_EQ(1u, lender.released);
    EXPECT_EQ(0u, lender.ready);
    b[1] = 0xB0;
    instance.filledBuffer(0x1C21, b);
    EXPECT_EQ(1u, lender.ready);
    EXPECT_EQ(0x1C21u, lender.readyPid);
}

// The same rules through the flat host functions, over the control task's supervisor of the tuner
// and the root's filter bank.
TEST_F(DiruHostTest, FlatFilterFunctionsRefusePresentedPidsAndDeliverLongSections) {
    diruhostfake::RecordingDiruSetTop setTop;
    setTop.supervisor = &m_supervisor;
    setTop.bank = &m_bank;
    diruhostfake::InstalledSetTop installed(setTop);
    Lender lender;
    DIRU_FilterDescription description = lender.description();
    struct Case {
        const char* what;
        unsigned pid;
        int tuner;
        bool controlTask;
        bool made;
    } cases[] = {
        {"the presented video", 0x1F5, 0, true, false},
        {"a tuner without a supervisor", 0x1C21, 1, true, false},
        {"a negative tuner", 0x1C21, -1, true, false},
        {"no control task", 0x1C21, 0, false, false},
        {"the carousel", 0x1C21, 0, true, true},
    };
    for (const Case& c : cases) {
        setTop.controlTask = c.controlTask;
        description.pid = c.pid;
        FilterInstance* filter = DIRU_RequestFilter(c.tuner, description);
        EXPECT_EQ(c.made, filter != nullptr) << c.what;
        if (filter != nullptr) EXPECT_TRUE(DIRU_CancelFilter(filter)) << c.what;
    }
    EXPECT_FALSE(DIRU_CancelFilter(nullptr));

    // On the capture the carousel's sections (DSI and DII, long form) reach the consumer with
    // their PID, each buffer lent and handed over or given back.
    play("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    setTop.controlTask = true;
    description.pid = 0x1C21;
    description.tableIdAny = 0;
    description.tableId = 0x3B;
    FilterInstance* filter = DIRU_RequestFilter(0, description);
    ASSERT_NE(nullptr, filter);
    EXPECT_TRUE(testsupport::waitFor([&] { return lender.ready > 0; }, kWaitMs));
    EXPECT_TRUE(DIRU_CancelFilter(filter));
    EXPECT_EQ(0x1C21u, lender.readyPid);
}

// The PMT rows pass to the MHEG PMT client: both functions of a tuner get its PMTs, a function
// twice is refused, and removing one call-back leaves the other receiving.
TEST_F(DiruHostTest, FlatPmtFunctionsReachThePmtClient) {
    play("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    EXPECT_FALSE(DIRU_RegisterForAllPMTs(0, nullptr, nullptr));
    EXPECT_TRUE(DIRU_RegisterForAllPMTs(0, callbackA, nullptr));
    EXPECT_FALSE(DIRU_RegisterForAllPMTs(0, callbackA, nullptr));
    EXPECT_TRUE(DIRU_RegisterForAllPMTs(0, callbackB, nullptr));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_log.programmes(1).count(4352) && m_log.programmes(2).count(4352); }, kWaitMs));
    EXPECT_TRUE(DIRU_DeregisterForAllPMTs(0, callbackB));
    m_log.clear();
    EXPECT_TRUE(DIRU_GetPMTforService(0, 4352));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_log.programmes(1).count(4352) > 0; }, kWaitMs));
    EXPECT_TRUE(m_log.programmes(2).empty());
    // Deregistering a function that is not registered still answers true.
    EXPECT_TRUE(DIRU_DeregisterForAllPMTs(0, callbackB));
    EXPECT_TRUE(DIRU_DeregisterForAllPMTs(0, callbackA));
    EXPECT_FALSE(DIRU_GetPMTforService(0, -1));
}

// The whole chain on the looped capture: PAT and PMT through the hub and the PMT client, the
// carousel's sections through the filter bank, the engine on its thread.
TEST_F(DiruHostTest, EngineOnTheLoopedCaptureFindsTheBootApplication) {
    MhegPostRecorder mheg;
    QuoltDsmcc engine(m_host, mheg, true);
    ASSERT_TRUE(engine.initialise());
    play("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    engine.serviceChanging(0, 7, nullptr, false);
    unsigned bootPid = 0;
    ASSERT_TRUE(testsupport::waitFor([&] { return engine.getMhegBootPid(bootPid); }, kWaitMs));
    EXPECT_EQ(0x1C21u, bootPid);
    std::string path;
    int index = -1;
    ASSERT_TRUE(testsupport::waitFor([&] { return mheg.lastBootApplication(path, index); }, kWaitMs));
    EXPECT_EQ("/a", path);
    EXPECT_EQ(7, index);
    // Every module of the reader completes within a few loops: 49 on the boot stream, 1 on 0x1C33.
    auto complete = [&] {
        ZidadMutexLock lock(engine.mainMutex());
        DsmccSession* session = engine.serviceSession();
        if (!session) return 0u;
        unsigned n = 0;
        for (unsigned pid : {0x1C21u, 0x1C33u}) {
            ElementaryStream* stream = session->transportStream().getElementaryStream(pid);
            if (!stream || !stream->assembler()) continue;
            for (auto& m : stream->assembler()->modules())
                if (m.second->GetPercentageComplete() == 100) ++n;
        }
        return n;
    };
    // The player loops the capture in real time; under a sanitiser on a loaded machine the engine
    // falls behind and sections are lost, so the last modules may need many loops.
    EXPECT_TRUE(testsupport::waitFor([&] { return complete() == 50u; }, 4 * kWaitMs)) << complete();
    {
        ZidadMutexLock lock(engine.mainMutex());
        EXPECT_EQ(4, engine.serviceSession()->carousel().getMountedCarouselType());
    }
    engine.terminate();
}

}  // namespace diruhosttest

TEST(DiruHostIndexTest, FreeServiceFunctionsAskTheInstalledHost) {
    DIRU_DVBService news{-1, 0x233A, 0x1004, 4352};
    int index = 99;
    DIRU_SetServiceHost(nullptr);
    EXPECT_FALSE(DIRU_SIGetDVBServiceIndex(&news, &index));
    EXPECT_EQ(-1, index);
    auto indexOf = [](const DIRU_DVBService& s, int& handle) {
        if (s.serviceId != 4352) return false;
        handle = 12;
        return true;
    };
    DiruHost host(nullptr, nullptr, nullptr, indexOf);
    DIRU_SetServiceHost(&host);
    ASSERT_TRUE(DIRU_SIGetDVBServiceIndex(&news, &index));
    EXPECT_EQ(12, index);
    // Nothing is written for a null service.
    EXPECT_FALSE(DIRU_SIGetDVBServiceIndex(nullptr, &index));
    EXPECT_EQ(12, index);
    DIRU_DVBService row{};
    EXPECT_FALSE(DIRU_SIGetDVBService(0, nullptr));
    EXPECT_FALSE(DIRU_SIGetDVBService(-1, &row));
    DIRU_SetServiceHost(nullptr);
}
