// The transport-stream player controller. Over a player that records its calls: the engine side's
// call-backs, the first PMT after event 0, the choice of video, audio and subtitle components from
// the played stream's PMT, the player's events as statuses, the stop; a full "TSPlayerMonitor"
// queue that makes status events wait (and a stop that ends the wait), and the PMT's mutex free
// again before the ready status. Over the porting layer's memory player: the UK capture fed
// through playStream by a feeder that stands for the engine's non-buffered player, from event 0
// to the stop, its components compared with what ffprobe lists.
#include "ivra/diru/AnyTSPlayerListener.h"
#include "ivra/diru/AnyZazTSPlayerIF.h"
#include "ivra/diru/TSPlayerController.h"
#include "ivra/diru/ZazTSPlayerIF.h"
#include "platform/chip/Demux.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/media/zaz_ts_player.h"
#include "porting/tuners/zaz_tuner.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/ivra/diru/TSPlayerControllerSupport.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/WaitFor.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

namespace tsplayercontrollertest {

namespace {

using namespace tsplayertestsupport;
using testsection::Bytes;
using testsupport::waitFor;

const TransportStreamAddress kPlayerStream = TransportStreamAddress(0, ZAZ_NETWORK_TERRESTRIAL);

// A player that records its calls and answers as told; the listener is the controller.
class FakePlayer : public AnyZazTSPlayerIF {
public:
    struct Completion {
        void* request;
        unsigned size;
        bool end;
    };

    bool initialise() override { return true; }
    bool open() override { return ++opens == 1; }
    void close() override { ++closes; }
    bool start(AnyTSPlayerListener& l) override {
        ++starts;
        listener = &l;
        return startsOk;
    }
    bool requestComplete(void* request, unsigned size, bool end) override {
        std::lock_guard<std::mutex> lock(mutex);
        completions.push_back(Completion{request, size, end});
        return true;
    }
    bool flush() override {
        ++flushes;
        return true;
    }
    bool stop() override {
        ++stops;
        if (onStop) onStop();
        return stopsOk;
    }
    bool pause(bool p) override {
        pauses.push_back(p);
        return true;
    }
    bool getPosition(uint64_t& position) override {
        position = 4242;
        return true;
    }

    std::atomic<int> opens{0}, closes{0}, starts{0}, flushes{0}, stops{0};
    bool startsOk = true;
    bool stopsOk = true;
    std::function<void()> onStop;
    AnyTSPlayerListener* listener = nullptr;
    std::mutex mutex;
    std::vector<Completion> completions;
    std::vector<bool> pauses;
};

Bytes tagged(unsigned tag) { return testsection::descriptor(0x52, {static_cast<unsigned char>(tag)}); }
Bytes language(const char* code) {
    return testsection::descriptor(0x0A, {static_cast<unsigned char>(code[0]), static_cast<unsigned char>(code[1]),
                                          static_cast<unsigned char>(code[2]), 0});
}
Bytes subtitling(const char* code, unsigned composition, unsigned ancillary) {
    return testsection::descriptor(0x59, {static_cast<unsigned char>(code[0]), static_cast<unsigned char>(code[1]),
                                          static_cast<unsigned char>(code[2]), 0x10, static_cast<unsigned char>(composition >> 8),
                                          static_cast<unsigned char>(composition), static_cast<unsigned char>(ancillary >> 8),
                                          static_cast<unsigned char>(ancillary)});
}
Bytes teletext(const char* code) {
    return testsection::descriptor(0x56, {static_cast<unsigned char>(code[0]), static_cast<unsigned char>(code[1]),
                                          static_cast<unsigned char>(code[2]), 0x11, 0x88});
}
Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

CountedPointerOfPMT makePmt(unsigned programme, unsigned pcrPid, const std::vector<testsection::Stream>& streams) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = programme;
    Bytes section = testsection::make(h, testsection::pmtBody(pcrPid, {}, streams));
    CountedPointerOfPMT pmt(new PMT(0x100, programme));
    EXPECT_TRUE(pmt->insert(RawSection(0x100, section.data(), static_cast<unsigned>(section.size()))));
    return pmt;
}

// The controller as the set-top makes it, over the player type, with the file player's PMT hub,
// the "TSPlayerMonitor" and the recording component player.
template <class Player>
class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        ASSERT_TRUE(m_bank.initialise());
        m_hub.reset(new PMTHub(m_bank));
        ASSERT_TRUE(m_hub->initialise());
        ASSERT_TRUE(m_player.initialise());
        ASSERT_TRUE(m_monitor.initialise("TSPlayerMonitor", 16, 8192, 5));
        m_controller.reset(new TSPlayerController(m_player, *m_hub, m_audio.audio, m_subtitles.subtitles));
        ASSERT_TRUE(m_controller->initialise(m_monitor));
        ASSERT_TRUE(m_monitor.run());
        m_controller->setComponentPlayer(&m_components);
    }
    void TearDown() override {
        m_engine.hold(false);
        if (m_controller == nullptr) return;
        m_controller->stopStream();
        m_monitor.stop();
        m_controller.reset();
        m_hub.reset();
    }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    std::unique_ptr<PMTHub> m_hub;
    Player m_player;
    AudioStack m_audio;
    SubtitleStack m_subtitles;
    CallbackMonitor m_monitor;
    RecordingComponentPlayer m_components;
    EngineSide m_engine;
    std::unique_ptr<TSPlayerController> m_controller;
};

class TSPlayerControllerTest : public ControllerFixture<FakePlayer> {
protected:
    void SetUp() override {
        Demux::instance().reset();
        ControllerFixture::SetUp();
    }

    bool play() { return m_controller->playStream(EngineSide::request, EngineSide::status, &m_engine); }
    // What the player's thread does.
    void event(int code) { m_controller->tsPlayerStatus(code); }
    // Everything posted to the monitor so far has been handled: a data request posted now reaches
    // the engine side after it.
    void settle() { settle(m_engine); }
    void settle(EngineSide& engine) {
        int marker = 0;
        ASSERT_TRUE(m_controller->tsPlayerRequest(&marker, nullptr, 0));
        EngineSide::Request r;
        ASSERT_TRUE(engine.nextRequest(r));
        ASSERT_EQ(&marker, r.request);
    }
    // Playing, with event 0 handled and the PMT given as the hub gives it.
    void playWith(const CountedPointerOfPMT& pmt) {
        ASSERT_TRUE(play());
        event(0);
        settle();
        m_controller->update(kPlayerStream, pmt, 1);
    }
    void stopped() {
        unsigned before = m_engine.count(DIRU_NBMP_STATUS_STOPPED);
        ASSERT_TRUE(m_controller->stopStream());
        ASSERT_TRUE(waitFor([&] { return m_engine.count(DIRU_NBMP_STATUS_STOPPED) > before; }));
    }

};

TEST_F(TSPlayerControllerTest, PlayingTwiceKeepsTheFirstCallBacksAndTheEngineSideHearsTheRequests) {
    ASSERT_TRUE(play());
    EngineSide other;
    EXPECT_TRUE(m_controller->playStream(EngineSide::request, EngineSide::status, &other));
    EXPECT_EQ(1, m_player.starts.load());
    EXPECT_TRUE(m_controller->isPlaying());
    // The request reaches the first engine side with the player's handle, buffer and size.
    int handle = 0;
    unsigned char buffer[16];
    ASSERT_TRUE(m_controller->tsPlayerRequest(&handle, buffer, sizeof buffer));
    EngineSide::Request r;
    ASSERT_TRUE(m_engine.nextRequest(r));
    EXPECT_EQ(&handle, r.request);
    EXPECT_EQ(buffer, r.buffer);
    EXPECT_EQ(sizeof buffer, r.size);
    EXPECT_EQ(0u, other.requestCount());
    // Its completion, and the other operations, reach the player while playing.
    EXPECT_TRUE(m_controller->requestComplete(&handle, 188, true));
    ASSERT_EQ(1u, m_player.completions.size());
    EXPECT_EQ(&handle, m_player.completions[0].request);
    EXPECT_EQ(188u, m_player.completions[0].size);
    EXPECT_TRUE(m_player.completions[0].end);
    uint64_t position = 0;
    EXPECT_TRUE(m_controller->getPosition(position));
    EXPECT_EQ(4242u, position);
    EXPECT_TRUE(m_controller->pauseStream(true));
    m_controller->flush();
    EXPECT_EQ(1, m_player.flushes.load());
    stopped();
    EXPECT_FALSE(m_controller->pauseStream(false));
    EXPECT_FALSE(m_controller->getPosition(position));
    EXPECT_EQ(std::vector<bool>{true}, m_player.pauses);
    EXPECT_TRUE(other.statuses().empty());
}

TEST_F(TSPlayerControllerTest, OnlyTheFirstPmtAfterThePlayCountsItSetsThePcrAndTheStreamIsReady) {
    CountedPointerOfPMT first = makePmt(4352, 0x1F5, {{2, 0x1F5, {}}});
    CountedPointerOfPMT second = makePmt(4352, 0x300, {{2, 0x300, {}}});
    // Before a play nothing was asked of the hub: a PMT then is not the stream's.
    m_controller->update(kPlayerStream, second, 1);
    ASSERT_TRUE(play());
    EXPECT_TRUE(m_components.calls().empty());
    EXPECT_FALSE(m_controller->selectVideoStream(-1));
    // The play asks for the map before the first bytes go in; the start event after them asks
    // nothing more.
    m_controller->update(kPlayerStream, first, 1);
    event(0);
    settle();
    m_controller->update(kPlayerStream, second, 1);
    ASSERT_EQ(std::vector<std::string>{"pcr"}, m_components.names());
    EXPECT_EQ(8u, m_components.calls()[0].source);
    EXPECT_EQ(0x1F5u, m_components.calls()[0].pid);
    EXPECT_EQ(std::vector<int>{DIRU_NBMP_STATUS_READY}, m_engine.statuses());
    EXPECT_TRUE(m_controller->selectVideoStream(-1));
    RecordingComponentPlayer::Call video;
    ASSERT_TRUE(m_components.last("video", video));
    EXPECT_EQ(0x1F5u, video.pid);
    // After a stop the next play takes a PMT again.
    stopped();
    EXPECT_FALSE(m_controller->selectVideoStream(-1));
    playWith(second);
    EXPECT_TRUE(m_controller->selectVideoStream(-1));
    ASSERT_TRUE(m_components.last("video", video));
    EXPECT_EQ(0x300u, video.pid);
}

TEST_F(TSPlayerControllerTest, VideoIsTheTaggedStreamOrTheOneTheSelectorPrefers) {
    struct Case {
        const char* what;
        int tag;
        std::vector<testsection::Stream> streams;
        unsigned pid, coding, streamType, componentTag;
        bool chosen;
    };
    const Case cases[] = {
        {"tag 5 present", 5, {{2, 0x101, tagged(4)}, {2, 0x102, tagged(5)}}, 0x102, 1, 2, 5, false},
        {"tag 5 absent: H.264 preferred", 5, {{2, 0x101, tagged(4)}, {27, 0x102, tagged(6)}}, 0x102, 2, 27, 6, true},
        {"default, MPEG-2", -1, {{2, 0x1F5, {}}, {3, 0x1F6, language("eng")}}, 0x1F5, 1, 2, 511, true},
        {"default, H.264", -1, {{27, 0x300, {}}}, 0x300, 2, 27, 511, true},
        {"no video stream", -1, {{3, 0x1F6, language("eng")}}, 8192, 0, 0, 511, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playWith(makePmt(7, 0x101, c.streams));
        EXPECT_TRUE(m_controller->selectVideoStream(c.tag));
        RecordingComponentPlayer::Call video;
        ASSERT_TRUE(m_components.last("video", video));
        EXPECT_EQ(8u, video.source);
        EXPECT_EQ(c.pid, video.component.pid);
        EXPECT_EQ(c.coding, video.component.coding);
        EXPECT_EQ(c.streamType, video.component.streamType);
        EXPECT_EQ(c.componentTag, video.component.componentTag);
        EXPECT_EQ(c.chosen, video.component.autoSelected);
        if (c.pid != 8192) {
            EXPECT_EQ(ServiceComponent::VIDEO, video.component.type);
            EXPECT_EQ(7u, video.component.programNumber);
        }
        // The component player's answer is the selection's.
        m_components.answer = false;
        EXPECT_FALSE(m_controller->selectVideoStream(c.tag));
        m_components.answer = true;
        stopped();
        m_components.clear();
    }
}

TEST_F(TSPlayerControllerTest, AudioLanguagesOfferedBecomeThePlayedStreamsAndSubtitlesAreAnnounced) {
    // The broadcast service's audio offered before.
    m_audio.audio.addStream(0x999, audiotest::langs({audiotest::lang("ger")}),
                            Audio::Iso639::VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    m_subtitles.subtitles.updateAvailableDVBLanguages(0x998, LanguageCode("ger"), 1, 1, 1, 0);
    playWith(makePmt(9, 0x101,
                     {{2, 0x101, {}},
                      {3, 0x201, join(language("fre"), tagged(7))},
                      {3, 0x202, language("eng")},
                      {6, 0x301, subtitling("eng", 3, 4)},
                      {6, 0x302, teletext("eng")}}));
    EXPECT_TRUE(m_controller->selectAudioStream(-1));
    RecordingComponentPlayer::Call audio;
    ASSERT_TRUE(m_components.last("audio", audio));
    EXPECT_EQ(8u, audio.source);
    EXPECT_EQ(0x202u, audio.component.pid);  // English preferred
    EXPECT_TRUE(audio.component.language == LanguageCode("eng"));
    EXPECT_TRUE(audio.component.autoSelected);
    EXPECT_EQ(3u, audio.component.streamType);
    std::vector<std::pair<unsigned, std::string>> offered = m_audio.offered();
    EXPECT_EQ((std::vector<std::pair<unsigned, std::string>>{{0x201, "fre"}, {0x202, "eng"}}), offered);
    // A tag asks for its stream.
    EXPECT_TRUE(m_controller->selectAudioStream(7));
    ASSERT_TRUE(m_components.last("audio", audio));
    EXPECT_EQ(0x201u, audio.component.pid);
    EXPECT_FALSE(audio.component.autoSelected);
    // Subtitles: only the DVB stream is announced, and played.
    EXPECT_TRUE(m_controller->selectSubtitleStream());
    RecordingComponentPlayer::Call subtitles;
    ASSERT_TRUE(m_components.last("subtitles", subtitles));
    EXPECT_EQ(8u, subtitles.source);
    EXPECT_EQ(0x301u, subtitles.component.pid);
    EXPECT_EQ(ServiceComponent::SUBTITLE, subtitles.component.type);
    EXPECT_EQ((std::vector<std::pair<unsigned, std::string>>{{0x301, "eng"}}), m_subtitles.announced());
    // Reselection: video, audio, subtitles again, with the tags asked for last.
    m_components.clear();
    m_controller->reselectStreams();
    EXPECT_EQ((std::vector<std::string>{"video", "audio", "subtitles"}), m_components.names());
    ASSERT_TRUE(m_components.last("audio", audio));
    EXPECT_EQ(0x201u, audio.component.pid);
}

TEST_F(TSPlayerControllerTest, WithoutAPmtOrAComponentPlayerNothingIsPlayed) {
    EXPECT_FALSE(m_controller->selectVideoStream(-1));
    EXPECT_FALSE(m_controller->selectAudioStream(-1));
    EXPECT_FALSE(m_controller->selectSubtitleStream());
    m_controller->reselectStreams();
    ASSERT_TRUE(play());
    EXPECT_FALSE(m_controller->selectVideoStream(-1));
    EXPECT_TRUE(m_components.calls().empty());
    m_controller->setComponentPlayer(nullptr);
    event(0);
    settle();
    m_controller->update(kPlayerStream, makePmt(7, 0x101, {{2, 0x101, {}}}), 1);
    EXPECT_EQ(std::vector<int>{DIRU_NBMP_STATUS_READY}, m_engine.statuses());
    EXPECT_FALSE(m_controller->selectVideoStream(-1));
    EXPECT_FALSE(m_controller->selectAudioStream(-1));
    EXPECT_FALSE(m_controller->selectSubtitleStream());
    EXPECT_TRUE(m_components.calls().empty());
}

TEST_F(TSPlayerControllerTest, ThePlayersEventsBecomeStatuses) {
    struct Case {
        const char* what;
        std::vector<int> events;
        std::vector<int> statuses;
        bool playingAfter;
    };
    const Case cases[] = {
        {"starving then resumed", {2, 3}, {4, 5}, true},
        {"played out: the engine stops it", {1}, {1}, true},
        {"failed: error, then stopped", {4}, {3, 2}, false},
        {"unknown: stopped without a word", {9}, {2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineSide engine;
        ASSERT_TRUE(m_controller->playStream(EngineSide::request, EngineSide::status, &engine));
        m_components.clear();
        for (int e : c.events) event(e);
        settle(engine);
        ASSERT_TRUE(waitFor([&] { return engine.statuses().size() >= c.statuses.size(); }));
        EXPECT_EQ(c.statuses, engine.statuses());
        EXPECT_EQ(c.playingAfter, m_controller->isPlaying());
        if (!c.playingAfter) {
            EXPECT_EQ((std::vector<std::string>{"stop video", "stop audio", "stop subtitles"}), m_components.names());
        } else {
            ASSERT_TRUE(m_controller->stopStream());
            ASSERT_TRUE(waitFor([&] { return engine.count(DIRU_NBMP_STATUS_STOPPED) == 1; }));
        }
        // Events after the stop are ignored.
        size_t heard = engine.statuses().size();
        event(2);
        event(1);
        settle(engine);
        EXPECT_EQ(heard, engine.statuses().size());
    }
}

TEST_F(TSPlayerControllerTest, StoppingWhenNotPlayingOrWhenThePlayerFailsToStop) {
    EXPECT_TRUE(m_controller->stopStream());
    EXPECT_EQ(0, m_player.stops.load());
    m_player.startsOk = false;
    EXPECT_FALSE(play());
    EXPECT_FALSE(m_controller->isPlaying());
    m_player.startsOk = true;
    playWith(makePmt(7, 0x101, {{2, 0x101, {}}}));
    m_components.clear();
    m_player.stopsOk = false;
    EXPECT_FALSE(m_controller->stopStream());
    EXPECT_TRUE(m_controller->isPlaying());
    // The PMT acquisition was reset all the same; nothing was stopped and nothing said.
    EXPECT_FALSE(m_controller->selectVideoStream(-1));
    EXPECT_TRUE(m_components.calls().empty());
    settle();
    EXPECT_EQ(std::vector<int>{DIRU_NBMP_STATUS_READY}, m_engine.statuses());
    m_player.stopsOk = true;
    stopped();
    EXPECT_FALSE(m_controller->isPlaying());
}

// The player's thread and the hub must not call a controller that is gone.
TEST_F(TSPlayerControllerTest, AControllerGoingWhilePlayingStopsItsStreamFirst) {
    playWith(makePmt(7, 0x101, {{2, 0x101, {}}}));
    m_monitor.stop();
    m_controller.reset();
    EXPECT_EQ(1, m_player.stops.load());
    EXPECT_EQ(1, m_player.closes.load());
    m_hub.reset();
}

// A full queue: status events wait for room and arrive, all of them, in order; a data request is
// refused (the player asks again).
TEST_F(TSPlayerControllerTest, EventsPostedWhileTheMonitorIsHeldAllArriveInOrder) {
    ASSERT_TRUE(play());
    m_engine.hold(true);
    event(1);
    ASSERT_TRUE(m_engine.waitUntilHeldInside());
    std::atomic<unsigned> posted{0};
    std::thread player([&] {
        for (unsigned i = 0; i < 200; ++i) {
            event(i % 2 == 0 ? 2 : 3);
            ++posted;
        }
    });
    // Sixteen fit; the next waits.
    ASSERT_TRUE(waitFor([&] { return posted.load() >= 16; }));
    int handle = 0;
    EXPECT_FALSE(m_controller->tsPlayerRequest(&handle, nullptr, 188));
    EXPECT_LT(posted.load(), 200u);
    m_engine.hold(false);
    player.join();
    ASSERT_TRUE(waitFor([&] { return m_engine.statuses().size() == 201; }));
    std::vector<int> expected{DIRU_NBMP_STATUS_END_OF_DATA};
    for (unsigned i = 0; i < 200; ++i) expected.push_back(i % 2 == 0 ? DIRU_NBMP_STATUS_UNDERFLOW : DIRU_NBMP_STATUS_RESUMED);
    EXPECT_EQ(expected, m_engine.statuses());
    EXPECT_EQ(0u, m_engine.requestCount());
}

// The player's stop waits for its thread: a stop while that thread waits for room ends the wait.
TEST_F(TSPlayerControllerTest, AStopEndsTheWaitOfAnEventForRoom) {
    ASSERT_TRUE(play());
    m_engine.hold(true);
    event(1);
    ASSERT_TRUE(m_engine.waitUntilHeldInside());
    std::atomic<bool> playerThreadEnded{false};
    std::thread player([&] {
        for (unsigned i = 0; i < 40; ++i) event(2);
        playerThreadEnded = true;
    });
    m_player.onStop = [&] { player.join(); };
    std::atomic<bool> stopResult{false};
    std::thread engineThread([&] { stopResult = m_controller->stopStream(); });
    ASSERT_TRUE(waitFor([&] { return playerThreadEnded.load(); }));
    m_engine.hold(false);
    engineThread.join();
    EXPECT_TRUE(stopResult.load());
    ASSERT_TRUE(waitFor([&] { return m_engine.count(DIRU_NBMP_STATUS_STOPPED) == 1; }));
    EXPECT_EQ(DIRU_NBMP_STATUS_STOPPED, m_engine.statuses().back());
}

// The hub's thread calls update with its own lock held: the ready status comes once the PMT's
// mutex is free again, so the engine side may select at once.
TEST_F(TSPlayerControllerTest, TheReadyStatusComesWithThePmtsMutexFree) {
    std::atomic<bool> selected{false};
    m_engine.onStatus([&](int status) {
        if (status == DIRU_NBMP_STATUS_READY) selected = m_controller->selectVideoStream(-1) && m_controller->selectAudioStream(-1);
    });
    playWith(makePmt(7, 0x101, {{2, 0x101, {}}, {3, 0x102, language("eng")}}));
    EXPECT_TRUE(selected.load());
    EXPECT_EQ((std::vector<std::string>{"pcr", "video", "audio"}), m_components.names());
    m_engine.onStatus(nullptr);
}

// ---- the capture through the porting layer's memory player ----

// What ffprobe lists for a stream file: PID -> (codec name, language).
std::map<unsigned, std::pair<std::string, std::string>> ffprobeStreams(const std::string& path) {
    std::map<unsigned, std::pair<std::string, std::string>> out;
    std::string command = "ffprobe -v error -show_entries stream=id,codec_name:stream_tags=language -of compact=p=0 '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        std::map<std::string, std::string> fields;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find_first_of("|\n", at);
            if (end == std::string::npos) end = text.size();
            std::string field = text.substr(at, end - at);
            size_t eq = field.find('=');
            if (eq != std::string::npos) fields[field.substr(0, eq)] = field.substr(eq + 1);
            at = end + 1;
        }
        if (fields.count("id") == 0) continue;
        unsigned pid = static_cast<unsigned>(std::strtoul(fields["id"].c_str(), nullptr, 0));
        std::pair<std::string, std::string>& entry = out[pid];
        entry.first = fields["codec_name"];
        if (!fields["tag:language"].empty()) entry.second = fields["tag:language"];
    }
    pclose(pipe);
    return out;
}

// The engine's non-buffered player as the controller's engine side: answers each data request on
// its own thread with the next bytes of the capture (looped), or with nothing while data is
// withheld, or with the end of the data.
class Feeder {
public:
    enum Mode { FEED, WITHHOLD, END };

    Feeder(TSPlayerController& controller, EngineSide& engine, const LoopedStream& stream)
        : m_controller(controller), m_engine(engine), m_stream(stream) {
        m_thread = std::thread([this] { run(); });
    }
    ~Feeder() {
        m_quit = true;
        m_thread.join();
    }
    void mode(Mode mode) { m_mode = mode; }
    uint64_t fed() const { return m_fed; }

private:
    void run() {
        while (!m_quit) {
            EngineSide::Request r;
            if (!m_engine.nextRequest(r, 100)) continue;
            unsigned length = 0;
            Mode mode = m_mode;
            if (mode == FEED) {
                length = m_stream.fill(r.buffer, r.size, m_at);
                m_fed += length;
            } else if (mode == WITHHOLD) {
                // Nothing to give yet: a moment before the empty answer, as a slow server would.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            m_controller.requestComplete(r.request, length, mode == END);
        }
    }

    TSPlayerController& m_controller;
    EngineSide& m_engine;
    const LoopedStream& m_stream;
    size_t m_at = 0;
    std::atomic<Mode> m_mode{FEED};
    std::atomic<uint64_t> m_fed{0};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

class TSPlayerControllerStreamTest : public ControllerFixture<ZazTSPlayerIF> {
protected:
    void TearDown() override {
        m_controller->stopStream();
        m_feeder.reset();
        ControllerFixture::TearDown();
        zaz_ts_player_reset_for_test();
        ZAZ_FilterBankReset(ZAZ_SOURCE_TS_FILE_PLAYER);
    }

    mediatest::MediaLayer m_layer;
    LoopedStream m_stream;
    std::unique_ptr<Feeder> m_feeder;
};

TEST_F(TSPlayerControllerStreamTest, TheCapturePlaysFromMemoryWithTheComponentsFfprobeLists) {
    std::map<unsigned, std::pair<std::string, std::string>> listed = ffprobeStreams(LoopedStream::path());
    ASSERT_EQ("mpeg2video", listed[0x1F5].first);
    ASSERT_EQ("mp3", listed[0x1F6].first);
    ASSERT_EQ("eng", listed[0x1F6].second);
    ASSERT_EQ("dvb_subtitle", listed[0x1F9].first);
    ASSERT_TRUE(m_stream.load());
    m_feeder.reset(new Feeder(*m_controller, m_engine, m_stream));

    // Event 0, then the PMT of programme 4352 from the played bytes: its PCR, then ready.
    ASSERT_TRUE(m_controller->playStream(EngineSide::request, EngineSide::status, &m_engine));
    ASSERT_TRUE(waitFor([&] { return m_engine.count(DIRU_NBMP_STATUS_READY) == 1; }));
    EXPECT_EQ(std::vector<int>{DIRU_NBMP_STATUS_READY}, m_engine.statuses());
    std::vector<RecordingComponentPlayer::Call> calls = m_components.calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("pcr", calls[0].what);
    EXPECT_EQ(8u, calls[0].source);
    EXPECT_EQ(0x1F5u, calls[0].pid);

    EXPECT_TRUE(m_controller->selectVideoStream(-1));
    RecordingComponentPlayer::Call video;
    ASSERT_TRUE(m_components.last("video", video));
    EXPECT_EQ(8u, video.source);
    EXPECT_EQ(4352u, video.component.programNumber);
    EXPECT_EQ(0x1F5u, video.component.pid);
    EXPECT_EQ(ServiceComponent::CODING_MPEG, video.component.coding);
    EXPECT_EQ("mpeg2video", listed[video.component.pid].first);

    EXPECT_TRUE(m_controller->selectAudioStream(-1));
    RecordingComponentPlayer::Call audio;
    ASSERT_TRUE(m_components.last("audio", audio));
    EXPECT_EQ(0x1F6u, audio.component.pid);
    EXPECT_EQ(3u, audio.component.streamType);  // MPEG-1 audio, ffprobe's mp3
    EXPECT_EQ("mp3", listed[audio.component.pid].first);
    bool offered = false;
    for (const auto& o : m_audio.offered()) offered |= o.first == 0x1F6 && o.second == listed[0x1F6].second;
    EXPECT_TRUE(offered);

    EXPECT_TRUE(m_controller->selectSubtitleStream());
    RecordingComponentPlayer::Call subtitles;
    ASSERT_TRUE(m_components.last("subtitles", subtitles));
    EXPECT_EQ(0x1F9u, subtitles.component.pid);
    EXPECT_EQ((std::vector<std::pair<unsigned, std::string>>{{0x1F9, listed[0x1F9].second}}), m_subtitles.announced());

    // Withheld data starves the decoders (the player watches for that once more than four
    // playpump buffers have gone through after a resume): held, then going again.
    ASSERT_TRUE(waitFor([&] { return m_feeder->fed() > 4ull * Playpump::BUFFER_BYTES + 188 * 1000; }));
    ASSERT_TRUE(m_controller->pauseStream(true));
    ASSERT_TRUE(m_controller->pauseStream(false));
    m_feeder->mode(Feeder::WITHHOLD);
    ASSERT_TRUE(waitFor([&] { return m_engine.count(DIRU_NBMP_STATUS_RESUMED) >= 1; }));
    std::vector<int> statuses = m_engine.statuses();
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(DIRU_NBMP_STATUS_UNDERFLOW, statuses[1]);
    EXPECT_EQ(DIRU_NBMP_STATUS_RESUMED, statuses[2]);

    // The end of the data: played out.
    m_feeder->mode(Feeder::END);
    ASSERT_TRUE(waitFor([&] { return m_engine.count(DIRU_NBMP_STATUS_END_OF_DATA) == 1; }));
    EXPECT_TRUE(m_controller->isPlaying());

    // The stop: stopped, and the components handed back.
    m_components.clear();
    ASSERT_TRUE(m_controller->stopStream());
    ASSERT_TRUE(waitFor([&] { return m_engine.count(DIRU_NBMP_STATUS_STOPPED) == 1; }));
    EXPECT_EQ(DIRU_NBMP_STATUS_STOPPED, m_engine.statuses().back());
    EXPECT_EQ((std::vector<std::string>{"stop video", "stop audio", "stop subtitles"}), m_components.names());
    EXPECT_FALSE(is_TSPlayer_active());
}

// The adapter over the memory player: a request its listener refuses goes back to the player
// empty, and the player asks for it again (it would otherwise wait for it for ever).
class RefusingListener : public AnyTSPlayerListener {
public:
    explicit RefusingListener(ZazTSPlayerIF& player) : m_player(player) {}
    bool tsPlayerRequest(void* request, unsigned char* buffer, unsigned size) override {
        if (++asked <= 3) return false;
        unsigned length = size / 188 * 188;
        for (unsigned at = 0; at < length; at += 188) {
            std::memset(buffer + at, 0xFF, 188);
            buffer[at] = 0x47;
            buffer[at + 1] = 0x1F;
            buffer[at + 3] = 0x10;
        }
        m_player.requestComplete(request, length, false);
        return true;
    }
    void tsPlayerStatus(int event) override {
        if (event == 0) ++started;
    }
    std::atomic<int> asked{0};
    std::atomic<int> started{0};

private:
    ZazTSPlayerIF& m_player;
};

TEST(ZazTSPlayerIF, ARefusedRequestIsAskedForAgain) {
    mediatest::MediaLayer layer;
    ZazTSPlayerIF player;
    ASSERT_TRUE(player.initialise());
    ASSERT_TRUE(player.open());
    EXPECT_FALSE(player.open());  // this adapter holds it already
    RefusingListener listener(player);
    ASSERT_TRUE(player.start(listener));
    EXPECT_TRUE(waitFor([&] { return listener.started.load() == 1; }));
    // The player may write its first block before it asks for the later ones.
    EXPECT_TRUE(waitFor([&] { return listener.asked.load() >= 4; })) << listener.asked.load();
    EXPECT_TRUE(player.stop());
    player.close();
    ZazTSPlayerIF other;
    EXPECT_TRUE(other.open());  // given back by close
    other.close();
    zaz_ts_player_reset_for_test();
}

}  // namespace

}  // namespace tsplayercontrollertest
