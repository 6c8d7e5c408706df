// The service supervisor over stand-in tuner, hubs and video client: statuses of a selection,
// PMT changes, scrambling, SDT replacement, copy protection, component selection, the splash
// picture, and the three faults its thread must not have (a refused activation post, decode
// events after a deactivation, a PMT time-out meeting a full queue).
#include "porting/system/zaz_splash_iframe.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AnySubtitleControl.h"
#include "slx/av/AnySubtitleIF.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/av/VideoComponentSelector.h"
#include "slx/acquisition/AnyRCTHub.h"
#include "slx/selection/AnyCopyProtectionOutput.h"
#include "slx/selection/AnyEITActivity.h"
#include "slx/selection/AnyMHEGClient.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "slx/selection/ComponentSelectionParameters.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/selection/VODServiceManager.h"
#include "slx/selection/WaitingServiceComponentSelector.h"
#include "tests/support/WaitFor.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/selection/SupervisorTestSupport.h"
#include "tests/support/NullSetTop.h"
#include "utilities/QuoltTimer.h"
#include "utilities/UString.h"

#include <algorithm>
#include <future>

namespace servicesupervisortest {

using namespace supervisortest;
typedef AnyServiceStatusObserver S;

namespace {

const unsigned ONID = 0x233A, TSID_A = 0x1001, TSID_B = 0x2002;

std::string describe(const std::vector<Report>& reports) {
    std::string out;
    for (const Report& r : reports) out += std::to_string(r.status) + ":" + std::to_string(r.actual & 0xFFFF) + " ";
    return out;
}

class RecordingCopyProtection : public AnyCopyProtectionOutput {
public:
    void applyCgmsa(unsigned bits) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        applied.push_back(bits);
    }
    std::vector<unsigned> get() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return applied;
    }
    std::mutex m_mutex;
    std::vector<unsigned> applied;
};

class CountingEitHub : public AnyEITActivity {
public:
    void resumeActivity() override { ++resumed; }
    std::atomic<int> resumed{0};
};

class EnabledMheg : public StubMHEGClient {
public:
    bool isMhegEnabled() const override { return true; }
};

// Caller data that counts its deletions.
class CountedData : public AnyOpaqueDeletableData {
public:
    explicit CountedData(std::atomic<int>& deleted) : m_deleted(deleted) {}
    ~CountedData() override { ++m_deleted; }
    int identity() const override { return 7; }

private:
    std::atomic<int>& m_deleted;
};

class RecordingRctHub : public AnyRCTHub {
public:
    bool initialise(const AnyChannelLookup&) override { return true; }
    void registerForUpdates(AnyRCTClient&) override {}
    void deregisterFromUpdates(AnyRCTClient&) override {}
    void serviceIdUpdated(unsigned id) override { record("service " + std::to_string(id)); }
    bool getRCTs(unsigned, ArrayOfRCTEntry&) const override { return false; }
    void pidUpdated(unsigned pid, freesat::LinkageType) override { record("pid " + std::to_string(pid)); }
    bool hasLinkageType(freesat::LinkageType) const override { return false; }
    void setFreeSatelliteModeEnabled(bool) override {}
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override {}
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}
    std::vector<std::string> heard() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    void record(const std::string& s) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(s);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_heard;
};

// An MHEG client that counts what the supervisor tells it.
class CountingMheg : public StubMHEGClient {
public:
    void requestResources() override { ++requested; }
    void releaseResources() override { ++released; }
    bool disabledByServiceSupervisor() override {
        ++disabled;
        return true;
    }
    bool isMhegEnabled() const override { return true; }
    std::atomic<int> requested{0}, released{0}, disabled{0};
};

// The audio interface and the system time clock on the simulated chip, open while it lives.
struct ChipAudio {
    ChipAudio() {
        EXPECT_TRUE(drivers.initialise());
        audio = drivers.audioIF();
        EXPECT_TRUE(audio->open());
        EXPECT_TRUE(clock.initialise());
        EXPECT_TRUE(clock.open());
    }
    ~ChipAudio() {
        audio->close();
        clock.close();
    }
    mediatest::MediaLayer layer;
    AudioDrivers drivers;
    AudioIF* audio = nullptr;
    SystemTimeClockIF clock{0};
};

// The resource lock of the decoders, as a lock any thread may release: a test that meets a
// deadlock releases it from its own thread, reports the fault and ends.
class HandOverLock {
public:
    void lock() {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_free.wait(hold, [&] { return !m_held; });
        m_held = true;
    }
    void unlock() {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_held = false;
        }
        m_free.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    bool m_held = false;
};

// A subtitle client whose enable and disable take the resource lock, as the receiver's does; each
// call is noted as it begins ("enable", "disable"), and counted once it has the lock.
class LockingSubtitleClient : public AnySubtitleClient {
public:
    explicit LockingSubtitleClient(HandOverLock& resources) : m_resources(resources) {}
    bool isEnabledByUser() override { return true; }
    bool show() override { return true; }
    bool hide() override { return true; }
    bool enable(bool, SolvaneIcsDecryptionData*) override { return carryOut("enable"); }
    bool disable() override { return carryOut("disable"); }
    bool registerSubtitleOSDHandler(IVRAOSDHandler*) override { return true; }
    bool deRegisterSubtitleOSDHandler() override { return true; }
    std::vector<std::string> begun() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_begun;
    }
    std::atomic<int> done{0};

private:
    bool carryOut(const char* what) {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_begun.push_back(what);
        }
        m_resources.lock();
        ++done;
        m_resources.unlock();
        return true;
    }
    HandOverLock& m_resources;
    std::mutex m_mutex;
    std::vector<std::string> m_begun;
};

// One subtitle stream on offer (the PID the test sets); the selected one is the one last offered.
class OfferedSubtitles : public AnySubtitleIF {
public:
    unsigned getSubtitlePid() override { return selected.load(); }
    bool chooseStream(const PMT&, unsigned& pid, LanguageCode& language) override {
        pid = offered.load();
        language = LanguageCode("eng");
        return true;
    }
    void selectSourceOverride(unsigned, const LanguageCode&) override {}
    bool subtitleSelectSource(ZAZ_DeviceSource) override {
        selected = offered.load();
        return true;
    }
    void getAvailableSources(MultiLanguageComponent&) override {}
    void reset() override { selected = 8192; }
    std::atomic<unsigned> offered{0x105}, selected{8192};
};

class ServiceSupervisorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        ASSERT_TRUE(list.initialise(100));
        a1 = addService(1, TSID_A, 21);
        a2 = addService(2, TSID_A, 21);
        a3 = addService(3, TSID_A, 21);
        b4 = addService(4, TSID_B, 22);
    }
    void TearDown() override { supervisor.reset(); }

    int addService(unsigned id, int tsid, int channel, ServiceType type = 1) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, ONID, tsid, 0x3005, 256, -1, 13, type,
                                 NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }
    void make(bool initialise = true, AnyMHEGClient* mheg = nullptr, AnyRCTHub* rct = nullptr) {
        supervisor.reset(new ServiceSupervisor(list, 0, tuner, video, mheg, pmtHub, &eit, sdtHub, rct, selector, nullptr));
        supervisor->setCopyProtectionOutput(copyProtection);
        if (!initialise) return;
        ASSERT_TRUE(supervisor->initialise());
        supervisor->attach(observer);
    }
    // Service 1 selected, the thread held inside the report of a lost lock, and its queue filled
    // behind it (the rest of the posts refused).
    void holdTheThreadWithAFullQueue() {
        ASSERT_TRUE(activate(a1));
        ASSERT_TRUE(waitFor([&] { return pmtHub.clients() == 1; }));
        observer.holdOn(S::TUNER_NOT_LOCKED);
        supervisor->lockFailed(TransportStreamAddress(21), tuner);
        ASSERT_TRUE(observer.waitUntilHeld());
        CountedPointerOfSDT empty = makeSdt(TSID_A, ONID, 0, {});
        for (int i = 0; i < 300; ++i) supervisor->update(empty, true);
    }
    bool activate(int handle, DecoderSet set = DECODER_SET_MAIN) {
        return supervisor->activate(ServiceSelectionParameters(handle, nullptr), nullptr, nullptr, set);
    }
    static std::vector<testsection::Stream> clearStreams(unsigned video = 0x101, unsigned videoType = 2) {
        return {{videoType, video, {}}, {0x03, 0x102, testsection::descriptor(0x0A, {'e', 'n', 'g', 0})}};
    }

    CommonServiceList list{0x9000};
    CountingEitHub eit;
    FakeTuner tuner;
    FakePMTHub pmtHub;
    FakeSDTHub sdtHub;
    RecordingVideoClient video;
    ListSelector selector{list};
    RecordingObserver observer;
    RecordingCopyProtection copyProtection;
    std::unique_ptr<ServiceSupervisor> supervisor;
    int a1 = 0, a2 = 0, a3 = 0, b4 = 0;
};

// The supervisor of the main decoder set with a subtitle interface and a subtitle client whose
// enable and disable take the resource lock.
class SupervisorSubtitlesTest : public ServiceSupervisorTest {
protected:
    void SetUp() override {
        ServiceSupervisorTest::SetUp();
        make(false);
        supervisor->setSubtitleInterface(&subtitles);
        supervisor->setSubtitleClient(&client);
        ASSERT_TRUE(supervisor->initialise());
        supervisor->attach(observer);
    }
    // Video, audio and an English subtitle stream on the PID.
    static std::vector<testsection::Stream> subtitledStreams(unsigned pid) {
        std::vector<testsection::Stream> streams = clearStreams();
        streams.push_back({0x06, pid, testsection::descriptor(0x59, {'e', 'n', 'g', 0x10, 0x00, 0x01, 0x00, 0x01})});
        return streams;
    }

    HandOverLock resources;
    LockingSubtitleClient client{resources};
    OfferedSubtitles subtitles;
};

}  // namespace

TEST_F(ServiceSupervisorTest, ASelectionReportsStartedThenRunningWithTheChosenVideo) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, {{0x02, 0x100, {}}, {0x1B, 0x101, {}}, {0x1B, 0x103, {}}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::RUNNING}), observer.statuses());
    Report running = observer.last();
    EXPECT_EQ(a1, running.logical);
    EXPECT_EQ(a1, running.actual);
    ASSERT_EQ(1u, running.components.size());
    EXPECT_EQ(0x103u, running.components[0].pid) << "the last H.264 stream";
    EXPECT_EQ(27u, running.components[0].streamType);
    EXPECT_EQ(1u, video.count("start 259 27"));
    EXPECT_EQ(1, eit.resumed.load()) << "the guide resumes once the tuner has locked";
}

TEST_F(ServiceSupervisorTest, AnUnknownHandleReportsTenAndLeavesTheSupervisorIdle) {
    make();
    ASSERT_TRUE(activate(0x7FFF0001));
    ASSERT_TRUE(observer.waitForCount(S::SERVICE_UNKNOWN, 1));
    EXPECT_EQ(0u, tuner.tunes());
    EXPECT_EQ((std::vector<int>{S::SERVICE_UNKNOWN}), observer.statuses());
}

TEST_F(ServiceSupervisorTest, ANewVideoPidInAPmtVersionReportsComponentsChangedOnce) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams(0x101)));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    pmtHub.deliver(makePmt(1, 1, 0x101, clearStreams(0x105)));
    ASSERT_TRUE(observer.waitForCount(S::COMPONENTS_CHANGED, 1));
    EXPECT_EQ(0x105u, observer.last().components[0].pid);
    EXPECT_EQ(1u, observer.count(S::RUNNING)) << "the verdict did not change";
    EXPECT_EQ(1u, video.count("start 261 2"));
}

TEST_F(ServiceSupervisorTest, NoPmtGivesExactlyOnePmtMissingAndALatePmtStillRuns) {
    make();
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::PMT_MISSING, 1));
    pmtHub.deliver(makePmt(1, 0, 0x101, clearStreams()));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ(1u, observer.count(S::PMT_MISSING));
}

TEST_F(ServiceSupervisorTest, ScrambledVideoIsReportedAndADecodeEventChangesTheVerdict) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, {{0x02, 0x101, ca()}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::CANNOT_DESCRAMBLE, 1));
    video.tell([](AnyVideoIFEventsObserver& o) { o.videoDecodeStartedEvent(ZAZ_VIDEO_ASPECT_4_3); });
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    video.tell([](AnyVideoIFEventsObserver& o) { o.videoDecodingErrorEvent(); });
    ASSERT_TRUE(observer.waitForCount(S::CANNOT_DESCRAMBLE, 2));
}

// A refused activation post used to leave the pending count raised, so that every later
// activation believed a newer one was waiting and never tuned.
TEST_F(ServiceSupervisorTest, AfterARefusedActivationPostLaterActivationsStillTune) {
    make(false);
    EXPECT_FALSE(activate(a1)) << "no queue yet";
    EXPECT_EQ(0, supervisor->pendingActivations());
    ASSERT_TRUE(supervisor->initialise());
    supervisor->attach(observer);
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(waitFor([&] { return tuner.tunes() == 1; }));
    ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 1));
}

// A deactivation detaches the supervisor from its decoders; an activation on the same decoders
// attaches it again, once, so the verdict hears the decoders.
TEST_F(ServiceSupervisorTest, AnActivationAfterADeactivationOnTheSameDecodersHearsDecodeEvents) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, {{0x02, 0x101, ca()}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::CANNOT_DESCRAMBLE, 1));
    ASSERT_TRUE(supervisor->deactivate(ServiceDeselectionParameters(nullptr, true, false, false)));
    ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 1));
    EXPECT_EQ(0u, video.observers());
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::CANNOT_DESCRAMBLE, 2));
    EXPECT_EQ(1u, video.observers());
    video.tell([](AnyVideoIFEventsObserver& o) { o.videoDecodeStartedEvent(ZAZ_VIDEO_ASPECT_4_3); });
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
}

// The timer thread must not wait for room in a full queue (the supervisor may be cancelling that
// very timer); the expiry is kept and handled once the thread runs again.
TEST_F(ServiceSupervisorTest, APmtTimeoutMeetingAFullQueueBlocksNothingAndIsNotLost) {
    make();
    ASSERT_NO_FATAL_FAILURE(holdTheThreadWithAFullQueue());
    std::future<void> expiry = std::async(std::launch::async, [&] { supervisor->timeout(ServiceSupervisor::PMT_TIMER_ID); });
    EXPECT_EQ(std::future_status::ready, expiry.wait_for(std::chrono::seconds(20)));
    observer.release();
    ASSERT_TRUE(observer.waitForCount(S::PMT_MISSING, 1));
    EXPECT_FALSE(observer.waitForCount(S::PMT_MISSING, 2, 3500)) << "one report for the one timer";
}

// A report heard on the supervisor's thread that selects another service (as a CA replacement
// does from inside the PMT's handling) while the queue is full: the selection is not lost and
// nothing waits for room only that thread can make.
TEST_F(ServiceSupervisorTest, AnActivationPostedByTheThreadItselfIntoAFullQueueRunsAfterTheMessageInHand) {
    make();
    pmtHub.hold(makePmt(2, 0, 0x101, clearStreams()));
    class SelectingObserver : public AnyServiceStatusObserver {
    public:
        SelectingObserver(ServiceSupervisor& supervisor, int handle) : m_supervisor(supervisor), m_handle(handle) {}
        void update(Status status, int, int, int, DecoderSet, const ArrayOfServiceComponent&, AnyOpaqueDeletableData*) override {
            if (status == S::TUNER_NOT_LOCKED && !m_done.exchange(true))
                m_supervisor.activate(ServiceSelectionParameters(m_handle, nullptr), nullptr, nullptr, DECODER_SET_MAIN);
        }
        std::atomic<bool> m_done{false};

    private:
        ServiceSupervisor& m_supervisor;
        int m_handle;
    } selecting(*supervisor, a2);
    supervisor->attach(selecting);
    ASSERT_NO_FATAL_FAILURE(holdTheThreadWithAFullQueue());
    observer.release();
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ(a2, observer.last().actual);
    EXPECT_TRUE(selecting.m_done.load());
    supervisor.reset();  // ends while it still works through the queue
}

TEST_F(ServiceSupervisorTest, RunningStatusTwoCountsAsRunningByCountry) {
    struct Case {
        CountryCode country;
        bool replaced;
    } cases[] = {{2, false}, {7, true}, {13, true}};
    for (const Case& c : cases) {
        observer.clear();
        make();
        supervisor->setCountry(c.country);
        sdtHub.deliver(makeSdt(TSID_A, ONID, 0,
                               {{1, testsection::descriptor(0x4A, {0x10, 0x01, 0x23, 0x3A, 0x00, 0x02, 0x05}), 2},
                                {2, {}}}));
        pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
        pmtHub.hold(makePmt(2, 0, 0x101, clearStreams()));
        ASSERT_TRUE(activate(a1));
        ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1)) << c.country;
        EXPECT_EQ(c.replaced ? a2 : a1, observer.last().actual) << c.country;
        supervisor.reset();
    }
}

TEST_F(ServiceSupervisorTest, AReplacementWhoseFirstTargetIsAbsentShowsTheSecondAndReturns) {
    make();
    using testsection::operator+;
    Bytes links = testsection::descriptor(0x4A, {0x10, 0x01, 0x23, 0x3A, 0x00, 0x09, 0x05}) +
                  testsection::descriptor(0x4A, {0x10, 0x01, 0x23, 0x3A, 0x00, 0x03, 0x05});
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    pmtHub.hold(makePmt(3, 0, 0x101, clearStreams()));
    sdtHub.deliver(makeSdt(TSID_A, ONID, 0, {{1, links, 1}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::RUNNING}), observer.statuses()) << describe(observer.reports());
    EXPECT_EQ(a1, observer.last().logical);
    EXPECT_EQ(a3, observer.last().actual);
    sdtHub.deliver(makeSdt(TSID_A, ONID, 1, {{1, links, 4}}));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 2));
    EXPECT_EQ(a1, observer.last().actual);
}

TEST_F(ServiceSupervisorTest, ACaReplacementIsLeftWhenTheScrambledComponentsGo) {
    make();
    Bytes link = testsection::descriptor(0x4A, {0x10, 0x01, 0x23, 0x3A, 0x00, 0x02, 0x03});
    pmtHub.hold(makePmt(1, 0, 0x101, {{0x02, 0x101, ca()}}));
    pmtHub.hold(makePmt(2, 0, 0x101, clearStreams()));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::CANNOT_DESCRAMBLE, 1));
    testsection::Service scrambled{1, link, 4, true};
    sdtHub.deliver(makeSdt(TSID_A, ONID, 0, {scrambled}));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ(a2, observer.last().actual);
    pmtHub.hold(makePmt(1, 1, 0x101, clearStreams()));
    testsection::Service clear{1, link, 1, false};
    sdtHub.deliver(makeSdt(TSID_A, ONID, 1, {clear}));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 2));
    EXPECT_EQ(a1, observer.last().actual);
}

TEST_F(ServiceSupervisorTest, CgmsaIsAppliedOnlyOnChangeWithTheDescriptorAndAlwaysWithoutIt) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    Bytes protection = testsection::descriptor(0xB9, {0x40});  // CGMS-A bits 2
    for (unsigned v = 0; v < 2; ++v) sdtHub.deliver(makeSdt(TSID_A, ONID, v, {{1, protection}}));
    for (unsigned v = 2; v < 4; ++v) sdtHub.deliver(makeSdt(TSID_A, ONID, v, {{1, {}}}));
    ASSERT_TRUE(waitFor([&] { return copyProtection.get().size() == 3; }));
    EXPECT_EQ((std::vector<unsigned>{2, 0, 0}), copyProtection.get());
    EXPECT_TRUE(supervisor->isLogicalServiceStatusRunning());
}

TEST_F(ServiceSupervisorTest, ComponentSelectionOutcomes) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    ArrayOfServiceComponent none, video;
    video.push_back(ServiceComponent(0, ServiceComponent::VIDEO, ServiceComponent::UNTAGGED, 0x101, 0, LanguageCode("")));
    struct Case {
        int handle;
        const ArrayOfServiceComponent& select;
        int status;
        size_t components;
    } cases[] = {{0x7FFF0001, video, S::SERVICE_UNKNOWN, 0}, {a2, video, S::NOTHING_PLAYABLE, 0}, {a1, none, S::COMPONENTS_CHANGED, 1}};
    size_t n = observer.reports().size();
    for (const Case& c : cases) {
        ASSERT_TRUE(supervisor->selectComponents(ComponentSelectionParameters(nullptr, c.handle, c.select, none)));
        ASSERT_TRUE(waitFor([&] { return observer.reports().size() == n + 1; }));
        ++n;
        EXPECT_EQ(c.status, observer.last().status);
        EXPECT_EQ(c.components, observer.last().components.size());
    }
    EXPECT_FALSE(supervisor->isPidInUse(8192));
    EXPECT_TRUE(supervisor->isPidInUse(0x101));
}

TEST_F(ServiceSupervisorTest, TheSplashPictureIsShownForAUkDataServiceWithoutVideo) {
    EnabledMheg mheg;
    make(true, &mheg);
    supervisor->setCountry(13);
    pmtHub.hold(makePmt(1, 0, 0x1FFF, {{0x0B, 0x104, {}}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(waitFor([&] { return observer.statuses().size() >= 2; }));
    supervisor->mhegAvailable(true);
    ASSERT_TRUE(waitFor([&] { return video.count("show iframe") == 1; }));
    // The porting layer's own picture, its size and kind 2 (MPEG-2 video).
    EXPECT_EQ(1u, video.count("iframe " + std::to_string(zaz_splash_iframe_size) + " 2")) << ::testing::PrintToString(video.calls());
    supervisor.reset();  // before the MHEG client it holds
}

TEST_F(ServiceSupervisorTest, TheWaitingSelectorGoesOnAtOnceForACachedPmtElseWhenTheHubDeliversIt) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    WaitingServiceComponentSelector& waiting = *supervisor->waitingSelector();
    EXPECT_TRUE(waiting.selectVideoComponent(1, 511));
    EXPECT_EQ(0u, waiting.waits()) << "cached: no wait";
    std::future<bool> selected = std::async(std::launch::async, [&] { return waiting.selectVideoComponent(2, 511); });
    ASSERT_TRUE(waitFor([&] { return pmtHub.serviceUpdates() == 1; }));
    pmtHub.deliver(makePmt(3, 0, 0x101, clearStreams()));  // another programme does not end the wait
    pmtHub.deliver(makePmt(2, 0, 0x101, clearStreams(0x106)));
    ASSERT_EQ(std::future_status::ready, selected.wait_for(std::chrono::seconds(20)));
    EXPECT_TRUE(selected.get());
    EXPECT_EQ(1u, waiting.waits());
    // A programme whose PMT never comes: the wait ends by itself and the selection goes on.
    std::future<bool> never = std::async(std::launch::async, [&] { return waiting.selectAudioComponent(9, 511); });
    ASSERT_EQ(std::future_status::ready, never.wait_for(std::chrono::seconds(20)));
    EXPECT_FALSE(never.get()) << "no PMT, nothing selected";
    EXPECT_EQ(2u, waiting.waits());
}

TEST_F(ServiceSupervisorTest, AVodSelectionAddsTheReservedRecordAndRemovesItOnDeselection) {
    make();
    VODServiceManager vod(list, nullptr);
    TrickMode mode;
    EXPECT_FALSE(vod.getSpeed(mode)) << "nothing selected";
    ServiceSelectionParameters direct(-1, TransportStreamAddress(21), UString("internet_channel"), 1, ONID, TSID_A, 0, false, nullptr);
    EXPECT_FALSE(vod.selectService(nullptr, direct, nullptr, nullptr, DECODER_SET_MAIN));
    EXPECT_FALSE(vod.selectService(supervisor.get(), ServiceSelectionParameters(a1, nullptr), nullptr, nullptr, DECODER_SET_MAIN));
    ASSERT_TRUE(vod.selectService(supervisor.get(), direct, nullptr, nullptr, DECODER_SET_MAIN));
    EXPECT_TRUE(list.serviceExists(VODServiceManager::RESERVED_HANDLE));
    ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 1));
    ASSERT_TRUE(vod.selectService(supervisor.get(), direct, nullptr, nullptr, DECODER_SET_MAIN));
    EXPECT_TRUE(list.serviceExists(VODServiceManager::RESERVED_HANDLE));
    ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 2));
    EXPECT_EQ(1u, observer.count(S::DESELECTED)) << "the first one was deselected";
    EXPECT_TRUE(vod.setSpeed(TRICK_MODE_BROADCAST));
    vod.deselectService(ServiceDeselectionParameters(nullptr, true, true, false));
    EXPECT_FALSE(list.serviceExists(VODServiceManager::RESERVED_HANDLE));
    EXPECT_FALSE(vod.setSpeed(TRICK_MODE_BROADCAST));
    ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 2)) << ::testing::PrintToString(observer.statuses());
}

TEST(VideoComponentSelectorTest, Choices) {
    struct Case {
        std::vector<VideoStream> streams;
        VideoStream current;
        bool withCurrent;
        unsigned expected;  // 0: end
    } cases[] = {
        {{{0x100, 2}, {0x101, 27}, {0x102, 27}}, {}, false, 0x102},
        {{{0x100, 2}, {0x101, 1}}, {}, false, 0x100},
        {{{0x100, 2}, {0x101, 27}, {0x102, 27}}, {0x100, 2}, true, 0x100},
        {{{0x100, 2}, {0x101, 27}}, {0x100, 27}, true, 0x101},
        {{}, {}, false, 0},
    };
    for (const Case& c : cases) {
        VideoStreamStore store;
        for (const VideoStream& s : c.streams) store.addStream(s.pid(), s.streamType());
        VideoStreamStore::const_iterator it = c.withCurrent ? VideoComponentSelector::select(store, c.current) : VideoComponentSelector::select(store);
        EXPECT_EQ(c.expected, it == store.end() ? 0u : it->pid());
    }
}

// With the audio interface and the system time clock on the simulated chip: a new audio PID in
// a PMT version reports 6 and restarts the audio alone; a new PCR PID restarts video and audio
// with the new PCR on the clock.
TEST_F(ServiceSupervisorTest, ANewAudioPidRestartsAudioOnlyAndANewPcrPidRestartsBoth) {
    ChipAudio chip;
    AudioIF* audio = chip.audio;
    SystemTimeClockIF& clock = chip.clock;
    make();
    auto streams = [](unsigned audioPid) {
        return std::vector<testsection::Stream>{{0x02, 0x101, {}}, {0x03, audioPid, testsection::descriptor(0x0A, {'e', 'n', 'g', 0})}};
    };
    pmtHub.hold(makePmt(1, 0, 0x101, streams(0x102)));
    ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a1, nullptr), audio, &clock, DECODER_SET_MAIN));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ(0x102u, audio->getAudioPid());
    EXPECT_EQ(0x101u, clock.getPcrPid());
    size_t videoStarts = video.count("start"), videoStops = video.count("stop");

    pmtHub.deliver(makePmt(1, 1, 0x101, streams(0x103)));
    ASSERT_TRUE(observer.waitForCount(S::COMPONENTS_CHANGED, 1));
    EXPECT_EQ(0x103u, audio->getAudioPid());
    EXPECT_EQ(videoStops, video.count("stop")) << "the video goes on";
    EXPECT_EQ(1u, observer.count(S::RUNNING));

    pmtHub.deliver(makePmt(1, 2, 0x104, streams(0x103)));
    ASSERT_TRUE(waitFor([&] { return clock.getPcrPid() == 0x104; }));
    EXPECT_TRUE(supervisor->isPidInUse(0x103)) << "under the component lock: the run has ended";
    EXPECT_GT(video.count("stop"), videoStops);
    EXPECT_GT(video.count("start"), videoStarts);
    EXPECT_EQ(0x103u, audio->getAudioPid()) << "restarted on the same PID";
    supervisor.reset();
}

// Activations and deactivations: the statuses of each sequence, whether the tuner was asked, and
// which caller data the reports carry.
TEST_F(ServiceSupervisorTest, OfTwoActivationsPostedWhileTheThreadIsBusyOnlyTheSecondTunes) {
    make();
    pmtHub.hold(makePmt(2, 0, 0x101, clearStreams()));
    observer.holdOn(S::SERVICE_UNKNOWN);
    ASSERT_TRUE(activate(0x7FFF0001));
    ASSERT_TRUE(observer.waitUntilHeld());  // the thread sits in the report of an unknown handle
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(activate(a2));
    observer.release();
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ((std::vector<int>{S::SERVICE_UNKNOWN, S::SELECTION_STARTED, S::PREVIOUS_SELECTION_ABANDONED, S::RUNNING}), observer.statuses());
    EXPECT_EQ(1u, tuner.tunes()) << "the first only stores its request";
    EXPECT_EQ(a2, observer.last().actual);
}

TEST_F(ServiceSupervisorTest, AnActivationWhileRunningStopsThePreviousWithoutAbandoningIt) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    pmtHub.hold(makePmt(2, 0, 0x101, clearStreams(0x105)));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    size_t hides = video.count("hide");
    ASSERT_TRUE(activate(a2));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 2));
    EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::RUNNING, S::SELECTION_STARTED, S::RUNNING}), observer.statuses());
    EXPECT_GT(video.count("hide"), hides) << "no primers: the video is hidden";
}

TEST_F(ServiceSupervisorTest, ADeactivationReportsItsOwnCallerData) {
    std::atomic<int> deleted{0};
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    CountedData* activation = new CountedData(deleted);
    tuner.locks = false;  // the selection stays waiting, holding its caller data
    ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a1, activation), nullptr, nullptr, DECODER_SET_MAIN));
    ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 1));
    EXPECT_EQ(activation, observer.last().callerData);
    CountedData* deselection = new CountedData(deleted);
    ASSERT_TRUE(supervisor->deactivate(ServiceDeselectionParameters(deselection, true, false, false)));
    ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 1));
    EXPECT_EQ(deselection, observer.last().callerData);
    EXPECT_TRUE(waitFor([&] { return deleted == 2; })) << "both deleted: the activation's by the stop, the deselection's after its report";
}

// Only the removal of the service's own PMT stops it: another programme's removal changes
// nothing (the service's next PMT version is still followed), its own reports the PMT missing.
TEST_F(ServiceSupervisorTest, OnlyTheRemovalOfItsOwnPmtStopsTheService) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams(0x101)));
    pmtHub.hold(makePmt(2, 0, 0x101, clearStreams(0x105)));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1, 30000));
    pmtHub.removeProgramme(2);
    pmtHub.deliver(makePmt(1, 1, 0x101, clearStreams(0x106)));  // handled after the removal
    ASSERT_TRUE(observer.waitForCount(S::COMPONENTS_CHANGED, 1, 30000)) << describe(observer.reports());
    pmtHub.removeProgramme(1);
    ASSERT_TRUE(observer.waitForCount(S::PMT_MISSING, 1, 30000)) << describe(observer.reports());
    EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::RUNNING, S::COMPONENTS_CHANGED, S::PMT_MISSING}), observer.statuses());
}

// A deactivation forgets the service: the selection front holds no service for the tuner any
// more, and a report made afterwards names none.
TEST_F(ServiceSupervisorTest, ADeactivationLeavesTheTunerWithoutALogicalService) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1, 30000));
    ASSERT_EQ(a1, selector.logicalService(0).handle());
    ASSERT_TRUE(supervisor->deactivate(ServiceDeselectionParameters(nullptr, true, false, false)));
    ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 1, 30000));
    EXPECT_EQ(a1, observer.last().logical) << "the deselection names the service it ends";
    // The selection front forgets the service right after the report that names it.
    EXPECT_TRUE(waitFor([&] { return selector.logicalService(0).handle() == -1; }, 30000));
    EXPECT_EQ(0, supervisor->activeServiceHandle());
    ASSERT_TRUE(supervisor->updateServiceCiPlusProtectedFlag(a1, true));
    ASSERT_TRUE(observer.waitForCount(S::CI_PLUS_PROTECTION_UPDATED, 1, 30000));
    EXPECT_EQ(-1, observer.last().logical);
}

TEST_F(ServiceSupervisorTest, ObserversAreKeptOnceAndAtMostSixteen) {
    make();
    supervisor->attach(observer);  // a second time: still one entry
    std::vector<std::unique_ptr<RecordingObserver>> others;
    for (int i = 0; i < 16; ++i) {
        others.emplace_back(new RecordingObserver);
        supervisor->attach(*others.back());
    }
    ASSERT_TRUE(activate(0x7FFF0001));
    ASSERT_TRUE(observer.waitForCount(S::SERVICE_UNKNOWN, 1));
    // The sixteenth observer hears the report last of all.
    ASSERT_TRUE(others[14]->waitForCount(S::SERVICE_UNKNOWN, 1));
    EXPECT_EQ(1u, observer.count(S::SERVICE_UNKNOWN));
    EXPECT_EQ(1u, others[14]->count(S::SERVICE_UNKNOWN));
    EXPECT_EQ(0u, others[15]->count(S::SERVICE_UNKNOWN)) << "the seventeenth is ignored";
    for (auto& o : others) supervisor->detach(*o);
}

// Tuner and PMT reports: each lock failure reports 8; a PMT whose selected components all fail
// to start reports 9; a scrambled replacement service reports 9 instead of 7; of two
// related-content streams only the first is told to the hub.
TEST_F(ServiceSupervisorTest, EveryLockFailureReportsTunerNotLocked) {
    make();
    tuner.locks = false;
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(waitFor([&] { return tuner.tunes() == 1; }));
    for (int i = 0; i < 3; ++i) supervisor->lockFailed(TransportStreamAddress(21), tuner);
    ASSERT_TRUE(observer.waitForCount(S::TUNER_NOT_LOCKED, 3));
}

TEST_F(ServiceSupervisorTest, SelectedComponentsThatAllFailToStartReportNothingPlayable) {
    make();
    video.failStarts = true;
    pmtHub.hold(makePmt(1, 0, 0x101, {{0x02, 0x101, {}}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::NOTHING_PLAYABLE, 1));
    EXPECT_TRUE(observer.last().components.empty());
}

TEST_F(ServiceSupervisorTest, AScrambledReplacementIsReportedAsNothingPlayable) {
    make();
    Bytes link = testsection::descriptor(0x4A, {0x10, 0x01, 0x23, 0x3A, 0x00, 0x02, 0x05});
    sdtHub.deliver(makeSdt(TSID_A, ONID, 0, {{1, link, 1}}));
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    pmtHub.hold(makePmt(2, 0, 0x101, {{0x02, 0x101, ca()}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::NOTHING_PLAYABLE, 1)) << describe(observer.reports());
    EXPECT_EQ(a1, observer.last().logical);
    EXPECT_EQ(a2, observer.last().actual);
    EXPECT_EQ(0u, observer.count(S::CANNOT_DESCRAMBLE));
}

TEST_F(ServiceSupervisorTest, OnlyTheFirstRelatedContentStreamIsToldToTheHub) {
    RecordingRctHub rct;
    make(true, nullptr, &rct);
    Bytes related = testsection::descriptor(0x74, {});
    pmtHub.hold(makePmt(1, 0, 0x101, {{0x02, 0x101, {}}, {0x05, 0x120, related}, {0x05, 0x121, related}}));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::RELATED_CONTENT_AVAILABLE, 1));
    EXPECT_EQ((std::vector<std::string>{"service 1", "pid 288"}), rct.heard());
}

// Component selection and the MHEG interplay: a selection before the service runs is dropped;
// MHEG unavailable releases the resources and posts nothing; the splash picture only where all
// its conditions hold.
TEST_F(ServiceSupervisorTest, AComponentSelectionBeforeTheServiceRunsIsDropped) {
    make();
    tuner.locks = false;
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 1));
    ArrayOfServiceComponent none;
    ASSERT_TRUE(supervisor->selectComponents(ComponentSelectionParameters(nullptr, a1, none, none)));
    ASSERT_TRUE(supervisor->deactivate(ServiceDeselectionParameters(nullptr, true, false, false)));
    ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 1));
    EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::DESELECTED}), observer.statuses());
}

TEST_F(ServiceSupervisorTest, MhegUnavailableReleasesItsResourcesAndPostsNothing) {
    CountingMheg mheg;
    make(true, &mheg);
    supervisor->mhegAvailable(false);
    EXPECT_EQ(1, mheg.released.load());
    EXPECT_EQ(0, mheg.requested.load());
    supervisor->mhegAvailable(true);
    EXPECT_EQ(1, mheg.requested.load());
    supervisor.reset();
}

TEST_F(ServiceSupervisorTest, TheSplashPictureOnlyWhereAllItsConditionsHold) {
    struct Case {
        const char* name;
        CountryCode country;
        bool quiet, nonDestructive;
        DecoderSet set;
        unsigned videoPid;  // 0: a data service without video
        bool shown;
    } cases[] = {
        {"UK data service", 13, false, false, DECODER_SET_MAIN, 0, true},
        {"Ireland", 37, false, false, DECODER_SET_MAIN, 0, true},
        {"Germany", 4, false, false, DECODER_SET_MAIN, 0, false},
        {"a quiet tune", 13, true, false, DECODER_SET_MAIN, 0, false},
        {"a non-destructive tune", 13, false, true, DECODER_SET_MAIN, 0, false},
        {"decoder set 2", 13, false, false, DECODER_SET_NONE, 0, false},
        {"a service with video", 13, false, false, DECODER_SET_MAIN, 0x101, false},
    };
    for (const Case& c : cases) {
        EnabledMheg mheg;
        RecordingVideoClient client;
        supervisor.reset(new ServiceSupervisor(list, 0, tuner, client, &mheg, pmtHub, &eit, sdtHub, nullptr, selector, nullptr));
        supervisor->setCopyProtectionOutput(copyProtection);
        ASSERT_TRUE(supervisor->initialise());
        observer.clear();
        supervisor->attach(observer);
        supervisor->setCountry(c.country);
        pmtHub.clear();
        std::vector<testsection::Stream> streams{{0x0B, 0x104, {}}};
        if (c.videoPid != 0) streams.push_back({0x02, c.videoPid, {}});
        pmtHub.hold(makePmt(1, 0, 0x1FFF, streams));
        DIRU_ServiceSelectionParameters words = {c.quiet ? 1u : 0u, c.nonDestructive ? 1u : 0u, 0, 0};
        ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a1, words, nullptr), nullptr, nullptr, c.set)) << c.name;
        ASSERT_TRUE(waitFor([&] { return observer.statuses().size() >= 2; })) << c.name;
        supervisor->mhegAvailable(true);
        if (c.shown) {
            EXPECT_TRUE(waitFor([&] { return client.count("show iframe") == 1; })) << c.name;
        } else {
            // The data-service message goes through the queue; a deactivation behind it shows it was handled.
            ASSERT_TRUE(supervisor->deactivate(ServiceDeselectionParameters(nullptr, true, false, false)));
            ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 1)) << c.name;
            EXPECT_EQ(0u, client.count("iframe")) << c.name;
        }
        supervisor.reset();
    }
}

// A radio service (sound, no picture) shows the built-in still picture behind it on the main
// decoder set, without MHEG or a country's rule; a television service, a quiet tune and a service
// tuned without decoders show none. The picture goes before the next service's video starts.
TEST_F(ServiceSupervisorTest, ARadioServiceShowsTheStillPictureUntilTheNextServiceStarts) {
    const std::vector<testsection::Stream> radio{{0x03, 0x102, testsection::descriptor(0x0A, {'e', 'n', 'g', 0})}};
    const int r5 = addService(5, TSID_A, 21, 2);
    struct Case {
        const char* name;
        bool withVideo, quiet;
        DecoderSet set;
        bool shown;
    } cases[] = {
        {"a radio service", false, false, DECODER_SET_MAIN, true},
        {"a television service", true, false, DECODER_SET_MAIN, false},
        {"a quiet tune", false, true, DECODER_SET_MAIN, false},
        {"no decoder set", false, false, DECODER_SET_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingVideoClient client;
        supervisor.reset(new ServiceSupervisor(list, 0, tuner, client, nullptr, pmtHub, &eit, sdtHub, nullptr, selector, nullptr));
        ASSERT_TRUE(supervisor->initialise());
        observer.clear();
        supervisor->attach(observer);
        pmtHub.clear();
        pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
        pmtHub.hold(makePmt(2, 0, 0x201, clearStreams(0x201)));
        pmtHub.hold(makePmt(5, 0, 0x102, radio));
        DIRU_ServiceSelectionParameters words = {c.quiet ? 1u : 0u, 0, 0, 0};
        ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(c.withVideo ? a1 : r5, words, nullptr), nullptr, nullptr, c.set));
        ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
        // The still is shown on the supervisor's thread after it reports the service running.
        if (c.shown) testsupport::waitFor([&] { return client.count("show iframe") >= 1; });
        EXPECT_EQ(c.shown ? 1u : 0u, client.count("show iframe")) << ::testing::PrintToString(client.calls());
        if (c.shown) EXPECT_EQ(1u, client.count("iframe " + std::to_string(zaz_splash_iframe_size) + " 2"));
        // The next service, a television one: its video starts after the picture is hidden.
        ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a2, nullptr), nullptr, nullptr, c.set));
        ASSERT_TRUE(observer.waitForCount(S::RUNNING, 2));
        const std::vector<std::string> calls = client.calls();
        const auto hidden = std::find(calls.begin(), calls.end(), "hidden iframe");
        EXPECT_EQ(c.shown ? 1 : 0, std::count(calls.begin(), calls.end(), "hidden iframe")) << ::testing::PrintToString(calls);
        if (c.shown && c.set == DECODER_SET_MAIN)
            EXPECT_LT(hidden - calls.begin(), std::find(calls.begin(), calls.end(), "start 513 2") - calls.begin()) << ::testing::PrintToString(calls);
        supervisor.reset();
    }
}

// A non-destructive tune keeps the MHEG application: the client is not told it is disabled, and
// the running components are not stopped by the change.
TEST_F(ServiceSupervisorTest, ANonDestructiveTuneKeepsTheMhegApplication) {
    for (bool nonDestructive : {false, true}) {
        CountingMheg mheg;
        make(true, &mheg);
        pmtHub.clear();
        pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
        observer.clear();
        ASSERT_TRUE(activate(a1));
        ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
        int disabled = mheg.disabled.load();
        size_t stops = video.count("stop");
        tuner.locks = false;  // the second selection stays waiting for its multiplex
        DIRU_ServiceSelectionParameters words = {0, nonDestructive ? 1u : 0u, 0, 0};
        ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a2, words, nullptr), nullptr, nullptr, DECODER_SET_MAIN));
        ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 2));  // reported after the stop
        EXPECT_EQ(nonDestructive, mheg.disabled.load() == disabled) << nonDestructive;
        EXPECT_EQ(nonDestructive, video.count("stop") == stops) << nonDestructive;
        tuner.locks = true;
        supervisor.reset();
    }
}

// The MHEG host's questions on its own thread: an audio component by tag answers true when it then
// plays; a PID is in use while a component plays it, and the PCR PID only while some component
// plays at all.
TEST_F(ServiceSupervisorTest, SynchronousSelectionAndPidsInUse) {
    ChipAudio chip;
    AudioIF* audio = chip.audio;
    SystemTimeClockIF& clock = chip.clock;
    NullSetTop setTop(nullptr, nullptr, &clock);
    supervisor.reset(new ServiceSupervisor(list, 0, tuner, video, nullptr, pmtHub, &eit, sdtHub, nullptr, selector, &setTop));
    supervisor->setCopyProtectionOutput(copyProtection);
    ASSERT_TRUE(supervisor->initialise());
    supervisor->attach(observer);
    using testsection::operator+;
    Bytes eng = testsection::descriptor(0x0A, {'e', 'n', 'g', 0}), ger = testsection::descriptor(0x0A, {'g', 'e', 'r', 0});
    pmtHub.hold(makePmt(1, 0, 0x1F0,
                        {{0x02, 0x101, {}},
                         {0x03, 0x102, eng + testsection::descriptor(0x52, {0x05})},
                         {0x03, 0x103, ger + testsection::descriptor(0x52, {0x06})}}));
    ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a1, nullptr), audio, &clock, DECODER_SET_MAIN));
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_TRUE(supervisor->isPidInUse(0x1F0)) << "the PCR PID while components play";
    EXPECT_FALSE(supervisor->isPidInUse(0x104));
    struct Case {
        unsigned programme;
        int tag;
        bool playing;
        unsigned pid;
    } cases[] = {{1, 6, true, 0x103}, {1, 5, true, 0x102}, {7, 5, false, 0x102}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.playing, supervisor->selectAudioComponent(c.programme, c.tag)) << c.programme << " " << c.tag;
        EXPECT_EQ(c.pid, audio->getAudioPid()) << c.programme << " " << c.tag;
        EXPECT_TRUE(supervisor->isPidInUse(static_cast<int>(c.pid)));
    }
    supervisor.reset();

    // Nothing starts: the PCR PID is on the clock, yet not in use.
    video.failStarts = true;
    supervisor.reset(new ServiceSupervisor(list, 0, tuner, video, nullptr, pmtHub, &eit, sdtHub, nullptr, selector, &setTop));
    supervisor->setCopyProtectionOutput(copyProtection);
    ASSERT_TRUE(supervisor->initialise());
    supervisor->attach(observer);
    pmtHub.clear();
    pmtHub.hold(makePmt(1, 0, 0x1F0, {{0x02, 0x101, {}}}));
    ASSERT_TRUE(supervisor->activate(ServiceSelectionParameters(a1, nullptr), audio, &clock, DECODER_SET_MAIN));
    ASSERT_TRUE(observer.waitForCount(S::NOTHING_PLAYABLE, 1));
    EXPECT_EQ(0x1F0u, clock.getPcrPid());
    EXPECT_FALSE(supervisor->isPidInUse(0x1F0));
    supervisor.reset();
}

// A decode event before the selection's first PMT has been run is stored, not evaluated: it used
// to report the service running with nothing started, ahead of the PMT's own report.
TEST_F(ServiceSupervisorTest, ADecodeEventBeforeTheFirstPmtReportsNothing) {
    make();
    pmtHub.hold(makePmt(1, 0, 0x101, clearStreams()));
    tuner.locks = false;
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 1));
    ASSERT_TRUE(waitFor([&] { return video.observers() == 1; }));
    video.tell([](AnyVideoIFEventsObserver& o) { o.videoDecodeStartedEvent(ZAZ_VIDEO_ASPECT_4_3); });
    supervisor->lockSucceeded(TransportStreamAddress(21), VectorRazidud_uint8(), tuner);
    ASSERT_TRUE(observer.waitForCount(S::RUNNING, 1));
    EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::RUNNING}), observer.statuses());
    EXPECT_EQ(1u, observer.last().components.size());
}

// The resource managers give the decoders back to the broadcast with the resource lock held, and
// the video selection they make takes the component lock; the subtitle client's enable and disable
// take the resource lock. The supervisor used to start and stop subtitles with the component lock
// held: a thread holding the resource lock and selecting video then waited for the supervisor's
// thread, which waited for it (a deadlock after the console's "MHEG 0"). Here the resource lock is
// held while the supervisor's thread starts subtitles (a PMT) and stops them (a new selection),
// and the video selection made with it held must end.
TEST_F(SupervisorSubtitlesTest, AVideoSelectionUnderTheResourceLockEndsWhileTheSupervisorStartsOrStopsSubtitles) {
    pmtHub.hold(makePmt(1, 0, 0x101, subtitledStreams(0x105)));
    pmtHub.hold(makePmt(2, 0, 0x101, subtitledStreams(0x105)));

    struct Case {
        const char* name;
        std::function<bool()> act;
        const char* begun;
    } cases[] = {
        {"the first PMT starts subtitles", [&] { return activate(a1); }, "enable"},
        {"the next selection stops them", [&] { return activate(a2); }, "disable"},
    };
    for (const Case& c : cases) {
        size_t before = client.begun().size();
        resources.lock();
        ASSERT_TRUE(c.act()) << c.name;
        // The supervisor's thread has asked for the resource lock.
        bool begun = waitFor([&] {
            std::vector<std::string> calls = client.begun();
            return std::find(calls.begin() + static_cast<long>(before), calls.end(), c.begun) != calls.end();
        });
        std::future<bool> selected;
        if (begun) selected = std::async(std::launch::async, [&] { return supervisor->selectVideoComponent(1, 256); });
        bool ended = begun && selected.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        resources.unlock();  // a deadlock ends here, and the test reports it
        ASSERT_TRUE(begun) << c.name << ": " << ::testing::PrintToString(client.begun());
        EXPECT_TRUE(ended) << c.name << ": the selection waited for the supervisor, which waited for the resource lock";
        selected.get();
        ASSERT_TRUE(waitFor([&] { return client.done.load() == static_cast<int>(client.begun().size()); })) << c.name;
    }
}

// The queued subtitle requests are carried out in the order they were made: a PMT version that
// moves the subtitles to another PID stops the old stream, then starts the new one.
TEST_F(SupervisorSubtitlesTest, ASubtitlePidChangeStopsThenStartsTheSubtitles) {
    pmtHub.hold(makePmt(1, 0, 0x101, subtitledStreams(0x105)));
    ASSERT_TRUE(activate(a1));
    ASSERT_TRUE(waitFor([&] { return client.done.load() == 1; }));
    subtitles.offered = 0x106;
    pmtHub.deliver(makePmt(1, 1, 0x101, subtitledStreams(0x106)));
    ASSERT_TRUE(waitFor([&] { return client.done.load() == 3; }));
    EXPECT_EQ((std::vector<std::string>{"enable", "disable", "enable"}), client.begun());
    EXPECT_EQ(0x106u, subtitles.selected.load());
}

}  // namespace servicesupervisortest
