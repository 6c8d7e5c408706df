// The control task's MHEG operations without a selection (the forwards, the key, the subtitle mode
// and the application's interruptibility), its decoder-set arbitration, stream ports and web
// browser requests, and the facade's forwards of both families.
#include "ivra/AnyWebBrowserListener.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/AnyResultCallback.h"
#include "slx/selection/MhegApplicationIsInterruptibleAfterServiceChangeMessage.h"
#include "slx/selection/MhegInterruptionStatusMessage.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/publishers/PublisherCases.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "utilities/AppNotify.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace mhegcontroltest {

namespace {

// Records every call with its argument and answers what the test sets.
class RecordingMheg : public StubMHEGClient {
public:
    bool enabledByUI() override { return note("enabledByUI"); }
    bool disabledByUI() override { return note("disabledByUI"); }
    bool restartApplication() override { return note("restartApplication"); }
    bool enabledByServiceSupervisor() override { return note("enabledByServiceSupervisor"); }
    bool disabledByServiceSupervisor() override { return note("disabledByServiceSupervisor"); }
    bool isMhegEnabled() const override { return const_cast<RecordingMheg*>(this)->note("isMhegEnabled") && enabled; }
    bool isMhegEnabledByServiceSuperVisor() const override {
        return const_cast<RecordingMheg*>(this)->note("isMhegEnabledByServiceSuperVisor");
    }
    bool keypressHandlerEnable(bool on) override { return note("keypressHandlerEnable " + std::to_string(on)); }
    bool handleKeypress(ZAZ_keypressId& key) override { return note("handleKeypress " + std::to_string(key)); }
    bool enableMhegPinProtection(bool on) override { return note("enableMhegPinProtection " + std::to_string(on)); }
    bool camApplicationAvailable(unsigned int module, UString name, SolvaneMHEGProfile profile) override {
        return note("camApplicationAvailable " + std::to_string(module) + " " + name.charArray() + " " + std::to_string(profile));
    }
    bool camApplicationUnavailable(unsigned int module) override { return note("camApplicationUnavailable " + std::to_string(module)); }
    bool selectMhegProfile(SolvaneMHEGProfile profile) override { return note("selectMhegProfile " + std::to_string(profile)); }
    bool getMhegProfile(SolvaneMHEGProfile& profile) const override {
        profile = static_cast<SolvaneMHEGProfile>(4);
        return const_cast<RecordingMheg*>(this)->note("getMhegProfile");
    }
    bool isMhegProfileSupported(SolvaneMHEGProfile profile) const override {
        return const_cast<RecordingMheg*>(this)->note("isMhegProfileSupported " + std::to_string(profile));
    }
    bool allowDisplayScaling() override { return note("allowDisplayScaling"); }

    std::vector<std::string> taken() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    bool answer = true;
    bool enabled = true;
    std::vector<std::string> calls;

private:
    bool note(const std::string& call) {
        calls.push_back(call);
        return answer;
    }
};

class InterruptionRecorder : public AnyMHEGInterruptionStatusListener {
public:
    void mhegIsInterruptible(bool interruptible) override { heard.push_back(interruptible); }
    std::vector<bool> heard;
};

// Answers each browser request from a thread of its own, as the browser side does.
class AnsweringBrowser : public AnyWebBrowserListener {
public:
    explicit AnsweringBrowser(bool succeed) : m_succeed(succeed) {}
    ~AnsweringBrowser() override {
        for (std::thread& t : m_threads) t.join();
    }
    void webBrowserLaunch(const char* data, AnyResultCallback& result) override { answer("launch " + std::string(data), result); }
    void webBrowserSupport(const char* data, AnyResultCallback& result) override { answer("support " + std::string(data), result); }
    std::vector<std::string> requests;

private:
    void answer(const std::string& request, AnyResultCallback& result) {
        requests.push_back(request);
        bool succeed = m_succeed;
        m_threads.emplace_back([&result, succeed] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (succeed) {
                result.success();
            } else {
                result.failed();
            }
        });
    }
    bool m_succeed;
    std::vector<std::thread> m_threads;
};

std::vector<std::string>* s_reports = nullptr;
void recordReport(const char* name) {
    if (s_reports != nullptr) s_reports->push_back(name);
}

class MhegControl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        task.reset();
        QuoltTimerTerminate();
    }
    void start(AnyMHEGClient* client, bool secondDecoderSet = false) {
        setTop.reset(new MhegSetTop({&tuner0}, client));
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eitController;
        collaborators.hasSecondDecoderSet = secondDecoderSet;
        task.reset(new IVRAControlTask(*setTop, collaborators));
        ASSERT_TRUE(task->initialise());
    }
    void flush() {
        std::atomic<int> deleted(0);
        ASSERT_TRUE(task->postMessage(new CountedMessage(99, deleted)));
        ASSERT_TRUE(eventually([&] { return deleted.load() == 1; }));
    }

    TestTuner tuner0{0};
    TestTimeKeeper timeKeeper;
    TestEITCacheController eitController;
    std::unique_ptr<MhegSetTop> setTop;
    std::unique_ptr<IVRAControlTask> task;
};

}  // namespace

TEST_F(MhegControl, WithoutAnMhegClientEveryForwardAnswersFalseAndNoKeyIsTaken) {
    start(nullptr);
    SolvaneMHEGProfile profile = static_cast<SolvaneMHEGProfile>(3);
    ZAZ_keypressId key = 17;
    EXPECT_FALSE(task->mhegOn());
    EXPECT_FALSE(task->mhegOff());
    EXPECT_FALSE(task->mhegRestart());
    EXPECT_FALSE(task->mhegOnForServiceSuperVisor());
    EXPECT_FALSE(task->mhegOffForServiceSuperVisor());
    EXPECT_FALSE(task->isMhegEnabled());
    EXPECT_FALSE(task->isMhegEnabledByServiceSuperVisor());
    EXPECT_FALSE(task->enableMhegKeypressHandler(true));
    EXPECT_FALSE(task->enableMhegPinProtection(true));
    EXPECT_FALSE(task->mhegCamApplicationAvailable(1, UString("cam"), profile));
    EXPECT_FALSE(task->mhegCamApplicationUnavailable(1));
    EXPECT_FALSE(task->selectMhegProfile(profile));
    EXPECT_FALSE(task->queryMhegProfile(profile));
    EXPECT_EQ(3, static_cast<int>(profile));
    EXPECT_FALSE(task->isMhegProfileSupported(profile));
    EXPECT_FALSE(task->mhegAllowDisplayScaling());
    EXPECT_FALSE(task->mhegHandleKeypress(key));
    EXPECT_EQ(17, key);
    bool available = true;
    EXPECT_FALSE(task->queryMHEGAvailability(available));
    EXPECT_TRUE(available);
}

TEST_F(MhegControl, ForwardsPassTheArgumentsAndAnswerWhatTheClientAnswers) {
    RecordingMheg mheg;
    start(&mheg);
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        mheg.answer = answer;
        SolvaneMHEGProfile profile = static_cast<SolvaneMHEGProfile>(2);
        EXPECT_EQ(answer, task->mhegOn());
        EXPECT_EQ(answer, task->mhegOff());
        EXPECT_EQ(answer, task->mhegRestart());
        EXPECT_EQ(answer, task->mhegOnForServiceSuperVisor());
        EXPECT_EQ(answer, task->mhegOffForServiceSuperVisor());
        EXPECT_EQ(answer, task->isMhegEnabledByServiceSuperVisor());
        EXPECT_EQ(answer, task->enableMhegKeypressHandler(true));
        EXPECT_EQ(answer, task->enableMhegPinProtection(false));
        EXPECT_EQ(answer, task->mhegCamApplicationAvailable(3, UString("Module"), profile));
        EXPECT_EQ(answer, task->mhegCamApplicationUnavailable(3));
        EXPECT_EQ(answer, task->selectMhegProfile(profile));
        EXPECT_EQ(answer, task->queryMhegProfile(profile));
        EXPECT_EQ(4, static_cast<int>(profile));
        EXPECT_EQ(answer, task->isMhegProfileSupported(static_cast<SolvaneMHEGProfile>(6)));
        EXPECT_EQ(answer, task->mhegAllowDisplayScaling());
        EXPECT_EQ((std::vector<std::string>{"enabledByUI", "disabledByUI", "restartApplication", "enabledByServiceSupervisor",
                                            "disabledByServiceSupervisor", "isMhegEnabledByServiceSuperVisor", "keypressHandlerEnable 1",
                                            "enableMhegPinProtection 0", "camApplicationAvailable 3 Module 2", "camApplicationUnavailable 3",
                                            "selectMhegProfile 2", "getMhegProfile", "isMhegProfileSupported 6", "allowDisplayScaling"}),
                  mheg.taken());
    }
}

// The key goes to the MHEG client only while MHEG is enabled; otherwise it goes on to the next key
// client, unseen.
TEST_F(MhegControl, AKeyIsOfferedOnlyWhileMhegIsEnabled) {
    RecordingMheg mheg;
    start(&mheg);
    ZAZ_keypressId key = 33;
    mheg.enabled = false;
    EXPECT_FALSE(task->mhegHandleKeypress(key));
    EXPECT_EQ((std::vector<std::string>{"isMhegEnabled"}), mheg.taken());
    mheg.enabled = true;
    EXPECT_TRUE(task->mhegHandleKeypress(key));
    EXPECT_EQ((std::vector<std::string>{"isMhegEnabled", "handleKeypress 33"}), mheg.taken());
    mheg.answer = false;
    EXPECT_FALSE(task->mhegHandleKeypress(key));
}

TEST_F(MhegControl, TheSubtitleModeIsKeptAndEveryChoiceIsPublished) {
    start(nullptr);
    CallLog log;
    RecordingCAListener listener(log, 1);
    task->getCAPublisher()->registerListener(&listener);
    SolvaneMhegSubtitleMode mode;
    EXPECT_TRUE(task->queryMhegSubtitleMode(mode));
    EXPECT_EQ(1, static_cast<int>(mode));
    task->selectMhegSubtitleMode(static_cast<SolvaneMhegSubtitleMode>(2));
    task->selectMhegSubtitleMode(static_cast<SolvaneMhegSubtitleMode>(2));
    EXPECT_TRUE(task->queryMhegSubtitleMode(mode));
    EXPECT_EQ(2, static_cast<int>(mode));
    EXPECT_EQ((std::vector<std::string>{"caSubtitleModeChanged()", "caSubtitleModeChanged()"}), log.callsOf(1));
    task->getCAPublisher()->deregisterListener(&listener);
}

// Message 32 is published and leaves the flag; message 30 sets the flag and publishes nothing.
TEST_F(MhegControl, InterruptionMessagesPublishOrSetTheApplicationFlag) {
    start(nullptr);
    InterruptionRecorder recorder;
    task->getMHEGInterruptionStatusPublisher()->registerListener(&recorder);
    ASSERT_TRUE(task->postMessage(new MhegInterruptionStatusMessage(false)));
    ASSERT_TRUE(task->postMessage(new MhegInterruptionStatusMessage(true)));
    flush();
    EXPECT_EQ((std::vector<bool>{false, true}), recorder.heard);
    EXPECT_TRUE(task->isMhegApplicationInterruptible());
    ASSERT_TRUE(task->postMessage(new MhegApplicationIsInterruptibleAfterServiceChangeMessage(false)));
    flush();
    EXPECT_FALSE(task->isMhegApplicationInterruptible());
    EXPECT_EQ(2u, recorder.heard.size());
    task->getMHEGInterruptionStatusPublisher()->deregisterListener(&recorder);
}

TEST_F(MhegControl, DecoderSetsBelongToOneSourceAtATime) {
    start(nullptr, true);
    const ZAZ_DeviceSource tuner = static_cast<ZAZ_DeviceSource>(0), playback = static_cast<ZAZ_DeviceSource>(6);
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_NONE, tuner));
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_MAIN, tuner));
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_MAIN, tuner));
    EXPECT_FALSE(task->allocateDecodersToSource(DECODER_SET_MAIN, playback));
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_SECOND, tuner));
    // A source holding both sets gives back only set 0 per call.
    task->deallocateDecodersFromSource(tuner);
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_MAIN, playback));
    EXPECT_FALSE(task->allocateDecodersToSource(DECODER_SET_SECOND, playback));
    task->deallocateDecodersFromSource(tuner);
    EXPECT_TRUE(task->allocateDecodersToSource(DECODER_SET_SECOND, playback));
}

TEST_F(MhegControl, VideoDecoderSetsAreValidByTheHardware) {
    start(nullptr, false);
    EXPECT_TRUE(task->videoDecoderIsValid(DECODER_SET_MAIN));
    EXPECT_FALSE(task->videoDecoderIsValid(DECODER_SET_SECOND));
    EXPECT_TRUE(task->videoDecoderIsValid(DECODER_SET_NONE));
    EXPECT_FALSE(task->selectVideoDecoder(DECODER_SET_SECOND));
    EXPECT_EQ(DECODER_SET_MAIN, task->getSelectedVideoDecoder());
    EXPECT_FALSE(task->selectTuner(1));
    EXPECT_TRUE(task->selectTuner(0));
    EXPECT_FALSE(task->suspendTuner(3));
    EXPECT_FALSE(task->resumeTunerMonitor(-1));
    // No selection exists in this root: nothing to select or deselect, the status is still open.
    EXPECT_FALSE(task->selectService(5, false));
    EXPECT_EQ(IVRA_SERVICE_PREPARING, task->queryServiceStatus());
    EXPECT_EQ(-1, task->queryCurrentServiceHandle());
    EXPECT_EQ(0, task->getCurrentService());
}

// Suspending a tuner also takes every tuner from the EIT cache; resuming does not give them back.
TEST_F(MhegControl, SuspendingATunerStopsIdleProcessing) {
    start(nullptr);
    flush();
    eitController.taken();
    task->suspendTuner(0);
    EXPECT_EQ((std::vector<std::pair<bool, int>>{{false, 0}}), eitController.taken());
    task->resumeTuner(0);
    flush();
    EXPECT_TRUE(eitController.taken().empty());
    EXPECT_TRUE(task->resumeTunerMonitor(0));
}

TEST(StreamPort, SchemesAndPorts) {
    struct Case {
        const char* url;
        unsigned port;
    } cases[] = {
        {"rtsp://server/stream", 554},        {"rtsp://server:8554/stream", 8554}, {"rtsp://server:8554", 8554},
        {"udp://239.1.1.1", 1234},            {"udp://239.1.1.1:5000", 5000},      {"rtp://239.1.1.1:6000/x", 6000},
        {"rtsp://server/a:99", 554},          {"rtsp://server:/x", 554},           {"udp://h:99999", 1234},
        {"http://server:80/stream", 0},       {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.port, IVRAControlTask::streamPort(c.url)) << c.url;
}

TEST_F(MhegControl, BrowserRequestsWaitForTheListenersAnswer) {
    start(nullptr);
    EXPECT_EQ(0, task->webBrowserLaunch("page"));
    EXPECT_EQ(0, task->webBrowserSupport("page"));
    for (bool succeed : {true, false}) {
        AnsweringBrowser browser(succeed);
        EXPECT_EQ(nullptr, task->attach(&browser));
        EXPECT_EQ(succeed ? 1 : 0, task->webBrowserLaunch("one"));
        EXPECT_EQ(succeed ? 1 : 0, task->webBrowserSupport("two"));
        EXPECT_EQ((std::vector<std::string>{"launch one", "support two"}), browser.requests);
        EXPECT_EQ(&browser, task->detach(&browser));
    }
}

TEST_F(MhegControl, FacadeReportsAndForwardsBothFamilies) {
    RecordingMheg mheg;
    start(&mheg);
    IVRAControlInterface facade(*task);
    std::vector<std::string> reports;
    s_reports = &reports;
    quolt::app_notify.setNotifyFunction(recordReport);
    ZAZ_keypressId key = 5;
    bool available = false;
    EXPECT_TRUE(facade.mhegOn());
    EXPECT_TRUE(facade.mhegHandleKeypress(key));
    EXPECT_TRUE(facade.isMhegEnabledByServiceSuperVisor());
    EXPECT_FALSE(facade.queryMHEGAvailability(available));
    EXPECT_TRUE(facade.isMhegProfileSupported(static_cast<SolvaneMHEGProfile>(1)));
    EXPECT_EQ(-1, facade.queryCurrentServiceHandle());
    EXPECT_TRUE(facade.selectTuner(0));
    EXPECT_EQ(0, facade.getSelectedTuner());
    EXPECT_FALSE(facade.selectService(9, false));
    quolt::app_notify.setNotifyFunction(nullptr);
    s_reports = nullptr;
    EXPECT_EQ((std::vector<std::string>{"mhegOn", "queryMHEGAvailability", "isMhegProfileSupported", "isMhegProfileSupported",
                                        "selectTuner", "getSelectedTuner", "selectService"}),
              reports);
    EXPECT_EQ((std::vector<std::string>{"enabledByUI", "isMhegEnabled", "handleKeypress 5", "isMhegEnabledByServiceSuperVisor",
                                        "isMhegProfileSupported 1"}),
              mheg.taken());
}

}  // namespace mhegcontroltest
