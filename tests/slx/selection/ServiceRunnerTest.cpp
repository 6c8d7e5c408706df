// The service runner alone: the scrambling verdict by the PMT's CA descriptors, the decoders'
// reports and the country, the return from a CA replacement, and what a new PMT stops.
#include "slx/selection/AnyServiceRunnerOwner.h"
#include "slx/selection/ServiceRunner.h"
#include "tests/slx/selection/SupervisorTestSupport.h"

using namespace supervisortest;

namespace {

class StubOwner : public AnyServiceRunnerOwner {
public:
    void setVideoDecodeStatus(DecodeStatus s) override { videoStatus = s; }
    void requestSubtitleStart() const override {}
    void requestSubtitleStop() const override {}
    bool activate(const ServiceSelectionParameters&, AudioIF*, SystemTimeClockIF*, DecoderSet) override {
        ++activations;
        return true;
    }
    DecodeStatus videoStatus = DECODE_NOT_REPORTED;
    int activations = 0;
};

ServiceComponent defaultVideo() { return ServiceComponent(1, ServiceComponent::VIDEO, 256, 8192, 0, LanguageCode("")); }

}  // namespace

TEST(ServiceRunnerTest, ScramblingVerdicts) {
    typedef std::vector<testsection::Stream> Streams;
    struct Case {
        const char* name;
        unsigned country;
        Streams streams;
        Bytes programmeCa;
        DecodeStatus video, audio;
        bool cannot;
    } cases[] = {
        {"Italy, scrambled and clear MPEG-2", 6, {{2, 0x101, ca()}, {2, 0x102, {}}}, {}, DECODE_ERROR, DECODE_NOT_REPORTED, false},
        {"elsewhere the decoder decides", 13, {{2, 0x101, ca()}, {2, 0x102, {}}}, {}, DECODE_ERROR, DECODE_NOT_REPORTED, true},
        {"unreported: a clear MPEG-2 stream", 13, {{2, 0x101, ca()}, {2, 0x102, {}}}, {}, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED, false},
        {"scrambled H.264 alone, unreported", 13, {{27, 0x101, ca()}}, {}, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED, true},
        {"restarted counts as decoding", 13, {{27, 0x101, ca()}}, {}, DECODE_RESTARTED, DECODE_NOT_REPORTED, false},
        {"stopped does not", 13, {{27, 0x101, ca()}}, {}, DECODE_STOPPED, DECODE_NOT_REPORTED, true},
        {"scrambled audio, audio started", 13, {{2, 0x101, {}}, {3, 0x102, ca()}}, {}, DECODE_NOT_REPORTED, DECODE_STARTED, false},
        {"scrambled audio, audio error", 13, {{2, 0x101, {}}, {3, 0x102, ca()}}, {}, DECODE_NOT_REPORTED, DECODE_ERROR, true},
        {"programme CA, clear streams", 13, {{2, 0x101, {}}}, ca(), DECODE_STARTED, DECODE_STARTED, true},
        {"no CA at all", 13, {{2, 0x101, {}}}, {}, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED, false},
    };
    for (const Case& c : cases) {
        StubOwner owner;
        ServiceRunner runner(owner, 0);
        runner.setCountry(c.country);
        CountedPointerOfPMT pmt = makePmt(1, 0, 0x101, c.streams, c.programmeCa);
        EXPECT_EQ(c.cannot, runner.updateScrambledStatus(pmt, false, REPLACEMENT_NONE, c.video, c.audio)) << c.name;
        EXPECT_EQ(!c.cannot, runner.canDecryptActual()) << c.name;
    }
}

TEST(ServiceRunnerTest, TheReplacedServicesPmtActivatesItAgainOnlyFromACaReplacement) {
    StubOwner owner;
    ServiceRunner runner(owner, 0);
    runner.setCountry(13);
    CountedPointerOfPMT clear = makePmt(1, 0, 0x101, {{2, 0x101, {}}});
    runner.updateScrambledStatus(clear, true, REPLACEMENT_SERVICE, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED);
    EXPECT_EQ(0, owner.activations);
    CountedPointerOfPMT scrambled = makePmt(1, 0, 0x101, {{2, 0x101, ca()}});
    runner.updateScrambledStatus(scrambled, false, REPLACEMENT_NONE, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED);
    ASSERT_FALSE(runner.canDecryptActual());
    runner.updateScrambledStatus(clear, true, REPLACEMENT_CA, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED);
    EXPECT_EQ(1, owner.activations);
    EXPECT_FALSE(runner.canDecryptActual()) << "a verdict on the replaced service leaves the actual one's";
}

TEST(ServiceRunnerTest, ANewPcrPidRestartsVideoAndTheSamePcrOnlyWhatChanged) {
    StubOwner owner;
    RecordingVideoClient video;
    ServiceRunner runner(owner, 0);
    ASSERT_TRUE(runner.initialise(video));
    ArrayOfServiceComponent requests, chosen, started;
    requests.push_back(defaultVideo());
    runner.runComponents(1, makePmt(1, 0, 0x101, {{2, 0x101, {}}}), 1, requests, chosen, started, 1, 1);
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ(0x101u, runner.pcrPid());
    size_t stops = video.count("stop");
    runner.runComponents(1, makePmt(1, 1, 0x101, {{2, 0x101, {}}, {3, 0x102, {}}}), 1, requests, chosen, started, 1, 1);
    EXPECT_EQ(stops, video.count("stop")) << "same PCR, same video: nothing stopped";
    runner.runComponents(1, makePmt(1, 2, 0x1FFF, {{2, 0x101, {}}}), 1, requests, chosen, started, 1, 1);
    EXPECT_EQ(stops, video.count("stop")) << "a PCR PID of 0x1FFF never stops early";
    runner.runComponents(1, makePmt(1, 3, 0x103, {{2, 0x101, {}}}), 1, requests, chosen, started, 1, 1);
    EXPECT_GT(video.count("stop"), stops);
    EXPECT_EQ(0x103u, runner.pcrPid());
}

TEST(ServiceRunnerTest, AChosenVideoStreamWithCaMarksTheVideoDecodeStatusAsError) {
    StubOwner owner;
    RecordingVideoClient video;
    ServiceRunner runner(owner, 0);
    ASSERT_TRUE(runner.initialise(video));
    ArrayOfServiceComponent requests, chosen, started;
    requests.push_back(defaultVideo());
    runner.runComponents(1, makePmt(1, 0, 0x101, {{2, 0x101, ca()}}), 1, requests, chosen, started, 1, 1);
    EXPECT_EQ(DECODE_ERROR, owner.videoStatus);
}
