// The service runner alone: the scrambling verdict by the PMT's CA descriptors, the decoders'
// reports and the country, the return from a CA replacement, and what a new PMT stops.
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioPreferences.h"
#include "slx/av/AnySubtitleIF.h"
#include "slx/av/AnyTeletextRunnerAPI.h"
#include "slx/av/TeletextIF.h"
#include "slx/selection/AnyServiceRunnerOwner.h"
#include "slx/selection/ServiceRunner.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/selection/SupervisorTestSupport.h"
#include "tests/support/SectionReassembler.h"

namespace servicerunnertest {

using namespace supervisortest;

namespace {

// Exercises the service runner directly, with an owner and component interfaces that record its
// calls or give preset answers. updateScrambledStatus() yields the scrambling verdict,
// queryComponents() turns requests into chosen streams without starting them, runComponents() also
// starts and stops video, and updateComponents() refreshes the request list. A test builds a PMT,
// hands it to one of these and checks the output arrays, the runner's state and what the
// interfaces recorded. Most tables build a new runner for each row, because a runner keeps its
// last verdict and its current PCR PID.
class StubOwner : public AnyServiceRunnerOwner {
public:
    void setVideoDecodeStatus(DecodeStatus s) override { videoStatus = s; }
    void requestSubtitleStart() const override {}
    void requestSubtitleStop() const override {}
    bool activate(const ServiceSelectionParameters&, AudioIF*, SystemTimeClockIF*, DecoderSet) override {
        ++activations;
        return true;
    }
    // Starts as not reported, so a test can tell that the runner has written to it.
    DecodeStatus videoStatus = DECODE_NOT_REPORTED;
    int activations = 0;
};

// Records the stream records the runner gives it; finds the first of them when asked to.
class RecordingTeletext : public AnyTeletextRunnerAPI {
public:
    struct Record {
        unsigned pid;
        std::string language;
        unsigned magazine, page, type;
        bool operator==(const Record& o) const {
            return pid == o.pid && language == o.language && magazine == o.magazine && page == o.page && type == o.type;
        }
    };
    // PIDs have 13 bits and end at 0x1FFF, so 8192 (0x2000) can serve as the value for no PID.
    unsigned getTeletextPid() override { return 8192; }
    bool setTransportStreamSource(ZAZ_DeviceSource) override { return true; }
    bool teletextStart() override { return true; }
    bool teletextStart(unsigned, const LanguageCode&) override { return true; }
    void teletextStop() override {}
    bool teletextSelectSource(ZAZ_DeviceSource) override { return true; }
    // Empties the list, so the records a test sees are those registered since the runner last
    // cleared the streams.
    void removeStreams() override { records.clear(); }
    void updateTeletextStreamRecords(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page, unsigned type) override {
        records.push_back(Record{pid, std::string(language.charArray()), magazine, page, type});
    }
    bool findMatchingSource(unsigned& pid, LanguageCode& language) override {
        // On failure pid and language are left as the caller passed them.
        if (!finds || records.empty()) return false;
        pid = records[0].pid;
        language = LanguageCode(records[0].language.c_str());
        return true;
    }
    void getAvailableSources(MultiLanguageComponent&) override {}
    std::vector<Record> records;
    bool finds = true;
};

// Chooses the stream it is set to, or nothing.
class ChoosingSubtitles : public AnySubtitleIF {
public:
    unsigned getSubtitlePid() override { return 8192; }
    bool chooseStream(const PMT&, unsigned& pid, LanguageCode& language) override {
        // 8192 means that no stream is to be found; the outputs are then left untouched.
        if (choice == 8192) return false;
        pid = choice;
        language = LanguageCode("ger");
        return true;
    }
    void selectSourceOverride(unsigned, const LanguageCode&) override {}
    bool subtitleSelectSource(ZAZ_DeviceSource) override { return true; }
    void getAvailableSources(MultiLanguageComponent&) override {}
    void reset() override {}
    unsigned choice = 8192;
};

// Names programme 1 but no particular stream: PID 8192 is out of range, so the runner has to pick
// the video itself.
ServiceComponent defaultVideo() { return ServiceComponent(1, ServiceComponent::VIDEO, 256, 8192, 0, LanguageCode("")); }

}  // namespace

// The verdict rests on the CA descriptors first and then on the decoders. In the first two rows
// the same PMT and the same video error differ only by country: country 6 accepts the clear stream
// on 0x102, country 13 follows the decoder's error. With nothing reported, the clear stream is
// enough in country 13 too. A CA descriptor at programme level means scrambled even when both
// decoders report that they have started.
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
        // The return value says that the service cannot be decrypted, so the stored answer for the
        // actual service must be its opposite.
        EXPECT_EQ(!c.cannot, runner.canDecryptActual()) << c.name;
    }
}

TEST(ServiceRunnerTest, TheReplacedServicesPmtActivatesItAgainOnlyFromACaReplacement) {
    StubOwner owner;
    ServiceRunner runner(owner, 0);
    runner.setCountry(13);
    CountedPointerOfPMT clear = makePmt(1, 0, 0x101, {{2, 0x101, {}}});
    // The PMT is clear and belongs to the replaced service, but the replacement is not a CA one,
    // so nothing is activated.
    runner.updateScrambledStatus(clear, true, REPLACEMENT_SERVICE, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED);
    EXPECT_EQ(0, owner.activations);
    CountedPointerOfPMT scrambled = makePmt(1, 0, 0x101, {{2, 0x101, ca()}});
    // Gives the actual service a negative verdict first. Without it the last check could not tell
    // whether the clear PMT of the replaced service had overwritten that verdict.
    runner.updateScrambledStatus(scrambled, false, REPLACEMENT_NONE, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED);
    ASSERT_FALSE(runner.canDecryptActual());
    runner.updateScrambledStatus(clear, true, REPLACEMENT_CA, DECODE_NOT_REPORTED, DECODE_NOT_REPORTED);
    EXPECT_EQ(1, owner.activations);
    EXPECT_FALSE(runner.canDecryptActual()) << "a verdict on the replaced service leaves the actual one's";
}

// A runner over a recording video client, asked for the default video.
struct VideoRunner {
    VideoRunner() {
        EXPECT_TRUE(runner.initialise(video));
        requests.push_back(defaultVideo());
    }
    StubOwner owner;
    RecordingVideoClient video;
    // Declared after the owner and the video client it works with, so it is built after them and
    // destroyed before them.
    ServiceRunner runner{owner, 0};
    ArrayOfServiceComponent requests, chosen, started;
};

TEST(ServiceRunnerTest, ANewPcrPidRestartsVideoAndTheSamePcrOnlyWhatChanged) {
    VideoRunner v;
    RecordingVideoClient& video = v.video;
    ServiceRunner& runner = v.runner;
    ArrayOfServiceComponent &requests = v.requests, &chosen = v.chosen, &started = v.started;
    runner.runComponents(1, makePmt(1, 0, 0x101, {{2, 0x101, {}}}), 1, requests, chosen, started, 1, 1);
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ(0x101u, runner.pcrPid());
    // The first run may record stops of its own, so the later checks compare against this count
    // and not against zero.
    size_t stops = video.count("stop");
    // Adds an audio stream that nobody requested; PCR PID and video PID stay at 0x101, so the
    // running video must not be interrupted.
    runner.runComponents(1, makePmt(1, 1, 0x101, {{2, 0x101, {}}, {3, 0x102, {}}}), 1, requests, chosen, started, 1, 1);
    EXPECT_EQ(stops, video.count("stop")) << "same PCR, same video: nothing stopped";
    // In a PMT a PCR PID of 0x1FFF says that the programme carries no PCR, so it is not treated as
    // a move to another clock.
    runner.runComponents(1, makePmt(1, 2, 0x1FFF, {{2, 0x101, {}}}), 1, requests, chosen, started, 1, 1);
    EXPECT_EQ(stops, video.count("stop")) << "a PCR PID of 0x1FFF never stops early";
    // The video stream is still on 0x101. The move of the PCR to 0x103 is by itself enough to stop
    // it.
    runner.runComponents(1, makePmt(1, 3, 0x103, {{2, 0x101, {}}}), 1, requests, chosen, started, 1, 1);
    EXPECT_GT(video.count("stop"), stops);
    EXPECT_EQ(0x103u, runner.pcrPid());
}

TEST(ServiceRunnerTest, AChosenVideoStreamWithCaMarksTheVideoDecodeStatusAsError) {
    VideoRunner v;
    // The only video stream carries a CA descriptor, and the runner chooses it all the same. The
    // error status comes from that choice, with no decoder report played by the test.
    v.runner.runComponents(1, makePmt(1, 0, 0x101, {{2, 0x101, ca()}}), 1, v.requests, v.chosen, v.started, 1, 1);
    EXPECT_EQ(DECODE_ERROR, v.owner.videoStatus);
}

// Teletext stream records from the PMT's teletext descriptors: an empty descriptor registers the
// stream as "und", magazine 1, page 0, type 1; an initial page that is no decimal page number, or
// past 0x63 in magazine 1, registers page 0; other pages and types as broadcast.
TEST(ServiceRunnerTest, TeletextStreamRecords) {
    typedef RecordingTeletext::Record R;
    // Packs one entry as the descriptor lays it out: three language letters, then the type in the
    // upper five bits and the magazine in the lower three, then the page as two decimal digits.
    // Type 2 in magazine 1 gives 2 << 3 | 1 = 0x11.
    auto entry = [](unsigned type, unsigned magazine, unsigned page) {
        return Bytes{'e', 'n', 'g', static_cast<unsigned char>(type << 3 | magazine), static_cast<unsigned char>(page)};
    };
    // Page 0x70 becomes 0 in magazine 1 but is kept in magazine 2, where the 0x63 limit does not
    // apply. 0x9A becomes 0 there too, since A is no decimal digit. The subtitle row keeps 0x88 in
    // magazine 1, so the limit does not touch type 2. The last row joins two skipped entries and
    // must register nothing.
    struct Case {
        const char* name;
        Bytes entries;
        std::vector<R> records;
    } cases[] = {
        {"no entries", {}, {{0x110, "und", 1, 0, 1}}},
        {"magazine 1, page 0x70", entry(1, 1, 0x70), {{0x110, "eng", 1, 0, 1}}},
        {"magazine 2, page 0x70", entry(1, 2, 0x70), {{0x110, "eng", 2, 0x70, 1}}},
        {"magazine 2, page 0x9A", entry(1, 2, 0x9A), {{0x110, "eng", 2, 0, 1}}},
        {"subtitle page past 0x63", entry(2, 1, 0x88), {{0x110, "eng", 1, 0x88, 2}}},
        {"types 0 and 6 are skipped", [&] { Bytes b = entry(0, 1, 0); Bytes c = entry(6, 1, 0); b.insert(b.end(), c.begin(), c.end()); return b; }(), {}},
    };
    for (const Case& c : cases) {
        StubOwner owner;
        RecordingTeletext teletext;
        ServiceRunner runner(owner, 0);
        // Only the teletext interface is set; the null ones are not needed, as the sole request is
        // for teletext.
        runner.setComponentIFs(DECODER_SET_MAIN, nullptr, nullptr, &teletext, nullptr);
        ArrayOfServiceComponent requests, chosen;
        requests.push_back(ServiceComponent(1, ServiceComponent::TELETEXT, 256, 8192, 0, LanguageCode("")));
        runner.queryComponents(1, makePmt(1, 0, 0x101, {{2, 0x101, {}}, {6, 0x110, testsection::descriptor(0x56, c.entries)}}), 1, requests,
                               chosen);
        EXPECT_EQ(c.records, teletext.records) << c.name;
        // The recording interface offers its first record. Without records it finds nothing, and
        // the request is then dropped from the chosen list.
        EXPECT_EQ(c.records.empty() ? 0u : 1u, chosen.size()) << c.name;
    }
}

// The Australian capture's programme 560: its teletext descriptor on PID 0x90C ("eng", type 2,
// magazine 8, page 01, as ffprobe and the descriptor read) reaches the teletext interface's
// streams, and the default preference ("eng" first) chooses it: its page starts.
TEST(ServiceRunnerTest, TheCapturesTeletextDescriptorFillsTheTeletextStreams) {
    CountedPointerOfPMT pmt;
    for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/au-dvbt-abcnews-hbbtv.ts")) {
        // Takes the first PMT section of the programme. Five bytes are needed to reach the
        // programme number, which is stored high byte first in bytes 3 and 4: 0x02, 0x30 gives
        // 560. The length test comes first, so a short section is never read past its end.
        if (s.bytes.size() < 5 || s.bytes[0] != 0x02 || ((s.bytes[3] << 8) | s.bytes[4]) != 560) continue;
        pmt = CountedPointerOfPMT(new PMT(s.pid, 560));
        ASSERT_TRUE(pmt->insert(RawSection(s.pid, s.bytes.data(), static_cast<unsigned>(s.bytes.size()))));
        break;
    }
    // Stops here if the capture holds no such section; the query below would otherwise work on a
    // null PMT.
    ASSERT_FALSE(pmt.isNull());
    StubOwner owner;
    TeletextIF teletext;
    ASSERT_TRUE(teletext.initialise(nullptr));
    ServiceRunner runner(owner, 0);
    runner.setComponentIFs(DECODER_SET_MAIN, nullptr, nullptr, &teletext, nullptr);
    ArrayOfServiceComponent requests, chosen;
    requests.push_back(ServiceComponent(560, ServiceComponent::TELETEXT, 256, 8192, 0, LanguageCode("")));
    runner.queryComponents(1, pmt, 560, requests, chosen);
    ArrayOfTeletextSource sources;
    teletext.getAvailableTeletextSources(sources);
    ASSERT_EQ(1u, sources.size());
    EXPECT_EQ(0x90Cu, sources[0].pid);
    EXPECT_EQ(LanguageCode("eng"), sources[0].language);
    // A page is stored as magazine times 256 plus the page byte: 8 * 256 + 1 = 2049, or 0x801.
    EXPECT_EQ(8u * 256 + 0x01, sources[0].page);
    ASSERT_EQ(1u, chosen.size());
    EXPECT_EQ(0x90Cu, chosen[0].pid);
    // No page is passed in: the start relies on the source that queryComponents() selected just
    // before.
    EXPECT_TRUE(teletext.teletextStart());
    EXPECT_EQ(8u * 256 + 0x01, teletext.currentPage());
}

// The choice of a run without starting anything: what the interfaces find, what other programmes'
// requests leave, and what the request list keeps.
TEST(ServiceRunnerTest, ComponentChoice) {
    // Declared ahead of the drivers, so it is in place when they initialise and is destroyed after
    // them.
    mediatest::MediaLayer layer;
    AudioDrivers drivers;
    ASSERT_TRUE(drivers.initialise());
    AudioIF* audio = drivers.audioIF();
    // German is preferred although the English stream on 0x102 comes first in the PMT, so choosing
    // 0x103 proves that the preference was used.
    audio->setPreference(Audio::Preferences(LanguageCode("ger")));
    CountedPointerOfPMT pmt = makePmt(1, 0, 0x101,
                                      {{2, 0x101, {}},
                                       {3, 0x102, testsection::descriptor(0x0A, {'e', 'n', 'g', 0})},
                                       {3, 0x103, testsection::descriptor(0x0A, {'g', 'e', 'r', 0})},
                                       {6, 0x104, testsection::descriptor(0x59, {'g', 'e', 'r', 0x10, 0, 1, 0, 1})},
                                       {6, 0x105, testsection::descriptor(0x56, {})}});
    typedef ServiceComponent C;
    // In the first row PID 0x1FF is not in the PMT, so the preferred stream 0x103 replaces it and
    // is marked auto-selected; 0x102 in the second row exists and is kept unmarked. In the last
    // row the requests are for programme 2 while programme 1 is queried: audio and the video
    // without a PID are dropped, and the video on 0x300 passes through although this PMT does not
    // list it.
    struct Case {
        const char* name;
        std::vector<C> requests;
        unsigned subtitleChoice;
        bool teletextFinds;
        std::vector<std::pair<unsigned, bool>> chosen;  // PID, auto-selected
    } cases[] = {
        {"an absent audio PID: the preferred stream", {C(1, C::AUDIO, 256, 0x1FF, 0, LanguageCode(""))}, 8192, true, {{0x103, true}}},
        {"an audio PID present", {C(1, C::AUDIO, C::UNTAGGED, 0x102, 0, LanguageCode(""))}, 8192, true, {{0x102, false}}},
        {"a subtitle the selector writes back", {C(1, C::SUBTITLE, C::UNTAGGED, 0x104, 0, LanguageCode(""))}, 0x104, true, {{0x104, false}}},
        {"a subtitle found nowhere is dropped", {C(1, C::SUBTITLE, 256, 8192, 0, LanguageCode(""))}, 8192, true, {}},
        {"teletext found nowhere is dropped", {C(1, C::TELETEXT, 256, 8192, 0, LanguageCode(""))}, 8192, false, {}},
        {"another programme: only a video request with a PID stays",
         {C(2, C::AUDIO, 256, 0x102, 0, LanguageCode("")), C(2, C::VIDEO, 256, 0x300, 2, LanguageCode("")),
          C(2, C::VIDEO, 256, 8192, 0, LanguageCode(""))},
         8192,
         true,
         {{0x300, false}}},
    };
    for (const Case& c : cases) {
        StubOwner owner;
        ChoosingSubtitles subtitles;
        subtitles.choice = c.subtitleChoice;
        RecordingTeletext teletext;
        teletext.finds = c.teletextFinds;
        ServiceRunner runner(owner, 0);
        runner.setComponentIFs(DECODER_SET_MAIN, audio, &subtitles, &teletext, nullptr);
        ArrayOfServiceComponent requests, chosen;
        for (const C& r : c.requests) requests.push_back(r);
        runner.queryComponents(1, pmt, 1, requests, chosen);
        std::vector<std::pair<unsigned, bool>> got;
        // The flag is compared along with the PID, as the same stream could be reached either by
        // request or by automatic choice.
        for (const C& k : chosen) got.push_back({k.pid, k.autoSelected});
        EXPECT_EQ(c.chosen, got) << c.name;
        for (const C& k : chosen) {
            // An automatically chosen stream must not carry over a component tag from the request
            // it answers.
            if (k.autoSelected) {
                EXPECT_EQ(unsigned(C::UNTAGGED), k.componentTag) << c.name;
            }
        }
    }

    // Refreshing the request list: of two audio requests the later one is kept.
    StubOwner owner;
    // No component interfaces are set: refreshing the list works from the PMT and the requests
    // alone.
    ServiceRunner runner(owner, 0);
    ArrayOfServiceComponent requests, out;
    requests.push_back(C(1, C::AUDIO, 256, 0x102, 0, LanguageCode("")));
    requests.push_back(C(0, C::AUDIO, 256, 0x103, 0, LanguageCode("")));
    // A request without a type is dropped, even though its PID 0x101 is the video stream of the
    // PMT. Together with the two audio requests, three entries therefore shrink to one.
    requests.push_back(C(1, C::NO_TYPE, 256, 0x101, 0, LanguageCode("")));
    runner.updateComponents(pmt, requests, out);
    ASSERT_EQ(1u, out.size());
    // 0x103 comes from the second audio request, whose programme number is 0, so that number does
    // not exclude it.
    EXPECT_EQ(0x103u, out[0].pid);
    EXPECT_EQ(unsigned(C::AUDIO), unsigned(out[0].type));
}

}  // namespace servicerunnertest
