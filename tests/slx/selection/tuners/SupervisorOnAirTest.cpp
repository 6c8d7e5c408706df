// The service supervisor with a tuner of the PC product, its PMT and SDT hubs, the audio
// interface and the system time clock on the simulated broadcast: multiplexes made by ffmpeg
// (MPEG-2 and H.264 video; MPEG audio and AC-3 in "eng" and "ger"; an audio description track;
// chosen PIDs) and the Astra capture played on a terrestrial multiplex.
#include "platform/chip/Demux.h"
#include "porting/media/zaz_stc.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioPreferences.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/selection/AnyServiceInfoUpdateListener.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/selection/SupervisorTestSupport.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/slx/selection/tuners/SelectionStreamsOnAir.h"
#include "tests/support/MediaStreams.h"
#include "utilities/UString.h"

#include <filesystem>

namespace supervisoronairtest {

namespace {

typedef AnyServiceStatusObserver S;
using supervisortest::RecordingObserver;
using supervisortest::RecordingVideoClient;
using hubtest::waitFor;

using tunertest::H264_CHANNEL, tunertest::MPEG2_CHANNEL, tunertest::ONID;
const int ASTRA_CHANNEL = 23;

// One published service information update.
struct Published {
    unsigned videoPid, videoType, pcrPid;
    std::vector<unsigned> audioPids;
    bool operator==(const Published& o) const {
        return videoPid == o.videoPid && videoType == o.videoType && pcrPid == o.pcrPid && audioPids == o.audioPids;
    }
};

class InfoRecorder : public AnyServiceInfoUpdateListener {
public:
    void serviceInfoUpdate(int, DecoderSet, unsigned videoPid, unsigned videoType, unsigned pcrPid, const MultiLanguageComponent& audio,
                           const MultiLanguageComponent&, const MultiLanguageComponent&) override {
        Published p{videoPid, videoType, pcrPid, {}};
        for (unsigned i = 0; i < audio.numberOfEntries(); ++i) p.audioPids.push_back(audio.pid(i));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_published.push_back(p);
    }
    std::vector<Published> published() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_published;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Published> m_published;
};

class SupervisorOnAir : public tunertest::SelectionStreamsOnAir {
protected:
    void SetUp() override {
        // Channel 23 carries a real satellite capture as a third multiplex.
        const std::string fixtures = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
        ASSERT_TRUE(std::filesystem::copy_file(fixtures + "astra19e-canalplus-excerpt.ts", root.broadcast("astra.ts")));
        ASSERT_NO_FATAL_FAILURE(startAir("T 490000 bandwidth=8 bitrate=1000000 file=astra.ts\n"));
        ASSERT_NO_FATAL_FAILURE(openAudioAndClock());

        supervisor.reset(
            new ServiceSupervisor(list, 0, *air.tuner, video, nullptr, *air.pmtHub, nullptr, *air.sdtHub, nullptr, selector, nullptr));
        ASSERT_TRUE(supervisor->initialise());
        supervisor->setCountry(13);
        supervisor->attach(observer);
        supervisor->registerServiceInfoListener(info);
    }
    void TearDown() override {
        if (supervisor) supervisor->deregisterServiceInfoListener(info);
        supervisor.reset();
        stopAir();
    }

    int addService(unsigned id, unsigned onid, int tsid, int channel, unsigned type = 1) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, onid, tsid, 0x3005, 256, -1, 13,
                                 type, NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }
    bool activate(int handle) { return supervisor->activate(ServiceSelectionParameters(handle, nullptr), audio, &clock, DECODER_SET_MAIN); }
    // The components of the last report, as (PID, stream type) pairs.
    std::vector<std::pair<unsigned, unsigned>> lastComponents() const {
        std::vector<std::pair<unsigned, unsigned>> out;
        for (const ServiceComponent& c : observer.last().components) out.push_back({c.pid, c.streamType});
        return out;
    }

    ListSelector selector{list};
    RecordingVideoClient video;
    RecordingObserver observer;
    InfoRecorder info;
    std::unique_ptr<ServiceSupervisor> supervisor;
};

}  // namespace

// Each selection reports 1, then 3 with the video the selector prefers and the audio the
// preferences choose (never the audio description track), with the PCR PID on the clock and the
// service information (the audio interface's sources among it) published once per change.
TEST_F(SupervisorOnAir, SelectionsOfFfmpegMultiplexesRunTheChosenComponents) {
    int one = addService(257, ONID, 0x1001, MPEG2_CHANNEL);
    int two = addService(258, ONID, 0x1001, MPEG2_CHANNEL);
    int h264 = addService(514, ONID, 0x2002, H264_CHANNEL);
    struct Case {
        int handle;
        const char* language;
        std::vector<std::pair<unsigned, unsigned>> components;  // video, then audio
        unsigned pcrPid;
    } cases[] = {
        {one, "eng", {{0x200, 2}, {0x201, 3}}, 0x200},
        {one, "ger", {{0x200, 2}, {0x202, 6}}, 0x200},
        {two, "ger", {{0x210, 2}, {0x211, 3}}, 0x210},
        {h264, "ger", {{0x300, 27}, {0x302, 6}}, 0x300},
        {h264, "eng", {{0x300, 27}, {0x301, 3}}, 0x300},
    };
    size_t running = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.handle & 0xFFFF) + " " + c.language);
        // The language decides between MPEG audio and AC-3 (by default MPEG audio outweighs it).
        Audio::Preferences preferences{LanguageCode(c.language)};
        preferences.streamType[AudioStreamTypes::AC3] = 32;
        audio->setPreference(preferences);
        size_t reports = observer.reports().size();
        ASSERT_TRUE(activate(c.handle));
        ASSERT_TRUE(observer.waitForCount(S::RUNNING, ++running, 30000)) << ::testing::PrintToString(observer.statuses());
        std::vector<int> statuses = observer.statuses();
        EXPECT_EQ((std::vector<int>{S::SELECTION_STARTED, S::RUNNING}), std::vector<int>(statuses.begin() + reports, statuses.end()));
        EXPECT_EQ(c.handle, observer.last().actual);
        EXPECT_EQ(c.components, lastComponents());
        EXPECT_EQ(c.pcrPid, clock.getPcrPid());
        EXPECT_EQ(c.components[1].first, audio->getAudioPid());
        std::vector<Published> published = info.published();
        ASSERT_FALSE(published.empty());
        EXPECT_EQ(c.components[0].first, published.back().videoPid);
        EXPECT_EQ(c.components[0].second, published.back().videoType);
        EXPECT_EQ(c.pcrPid, published.back().pcrPid);
        const std::vector<unsigned>& sources = published.back().audioPids;
        EXPECT_NE(sources.end(), std::find(sources.begin(), sources.end(), c.components[1].first));
        for (size_t i = 1; i < published.size(); ++i) EXPECT_FALSE(published[i] == published[i - 1]) << "published twice: " << i;
    }
    // The PMTs repeat on air every 100 ms; nothing changes, so nothing more is reported or published.
    size_t reports = observer.reports().size(), published = info.published().size();
    EXPECT_FALSE(waitFor([&] { return observer.reports().size() > reports || info.published().size() > published; }, 1500));
}

// The Astra capture on a terrestrial multiplex: its programme 8807 has no PMT in the excerpt, so
// its selection reports 4 once, from the PMT timer; the programmes whose PMTs carry CA
// descriptors (in the programme loop, none on the streams) report 7; the clear one 3.
TEST_F(SupervisorOnAir, TheAstraCaptureReportsPmtMissingOnceAndItsScrambledServices) {
    struct Case {
        unsigned id;
        int status;
    } cases[] = {{8807, S::PMT_MISSING}, {8801, S::CANNOT_DESCRAMBLE}, {8802, S::RUNNING}, {8810, S::CANNOT_DESCRAMBLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int handle = addService(c.id, 1, 1080, ASTRA_CHANNEL);
        observer.clear();
        ASSERT_TRUE(activate(handle));
        ASSERT_TRUE(observer.waitForCount(S::SELECTION_STARTED, 1, 30000));
        ASSERT_TRUE(observer.waitForCount(c.status, 1, 30000)) << ::testing::PrintToString(observer.statuses());
        EXPECT_EQ(S::SELECTION_STARTED, observer.statuses().front());
        EXPECT_EQ(c.status, observer.statuses().back()) << ::testing::PrintToString(observer.statuses());
        if (c.status == S::PMT_MISSING) {
            EXPECT_FALSE(observer.waitForCount(S::PMT_MISSING, 2, 4000)) << "one time-out for the one selection";
            EXPECT_EQ(0u, observer.count(S::RUNNING) + observer.count(S::CANNOT_DESCRAMBLE));
        }
        ASSERT_TRUE(supervisor->deactivate(ServiceDeselectionParameters(nullptr, true, false, false)));
        ASSERT_TRUE(observer.waitForCount(S::DESELECTED, 1, 30000));
    }
}

}  // namespace supervisoronairtest
