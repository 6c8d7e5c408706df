// The engine showing a subtitle file: the framework player as the porting layer's media player
// makes it (file source, SRT and SUB parsers, text decoder, subtitle renderer), on files made by
// the tests; cue times are ffprobe's, compared with the engine's reference clock when each text
// arrives. And the engine's rules: events, pools, selections, data paths.
#include "media/framework/AnyDecoder.h"
#include "media/framework/DataPath.h"
#include "media/framework/MediaFrameworkPlayer.h"
#include "media/framework/MediaPlayer.h"
#include "media/framework/MediaPlayerImpl.h"
#include "media/framework/SrtParser.h"
#include "media/framework/SubtitleRenderer.h"
#include "media/framework/TextSubtitlePacket.h"
#include "media/framework/TextualSubtitleDecoder.h"
#include "media/framework/ZazFsSource.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/media/framework/FrameworkTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Media;
using frameworktest::EngineRecorder;
using frameworktest::Heard;

namespace {

class SubtitleEngine : public ::testing::Test {
protected:
    void SetUp() override { zaz_fs_set_initialised(true); }
    void TearDown() override {
        DataPath::setPassMs(DataPath::PASS_MS);
        zaz_fs_set_initialised(false);
    }
    std::string path(const std::string& name) { return std::string(getenv("QUOLT_ROOT")) + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) {
        frameworktest::writeFile(path(name), bytes);
        return path(name);
    }
    // The framework player with the porting layer's components, its subtitles noted.
    void startPlayer(MediaFrameworkPlayer& player) {
        ASSERT_TRUE(player.initialise());
        m_recorder.referenceTime = [&player] { return player.player().engine()->referenceTime(); };
        m_recorder.start();
    }
    EngineRecorder m_recorder;
};

// The first cue runs long enough to be read and shown while it runs on a busy machine (a cue
// whose time has passed when it comes is dropped).
const char kCues[] =
    "1\n00:00:00,000 --> 00:00:03,000\nat zero\n\n"
    "2\n00:00:03,200 --> 00:00:04,700\n<i>second</i>\n\n"
    "3\n00:00:05,000 --> 00:00:06,750\nthird\nof two lines\n\n";

TEST_F(SubtitleEngine, SubtitlesArriveAtTheirCueTimesWithTheirDurations) {
    std::string file = write("film.srt", kCues);
    std::vector<std::pair<uint32_t, uint32_t>> probed = frameworktest::probeCues(file);
    if (probed.empty()) GTEST_SKIP() << "ffprobe is not installed";
    ASSERT_EQ(3u, probed.size());
    MediaFrameworkPlayer player;
    startPlayer(player);
    ASSERT_TRUE(player.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(player.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.subtitles().size() >= 3; }, 30000));
    std::vector<Heard> heard = m_recorder.subtitles();
    const char* texts[] = {"at zero", "second", "third\nof two lines"};
    // The cue at 0 is shown too, as soon as the file has been read, for the rest of its time: a
    // shortened duration that ends at the cue's end, not before (the clock is read after the text
    // came, so a slow delivery only moves the noted time later).
    EXPECT_EQ(texts[0], heard[0].text);
    EXPECT_GT(heard[0].duration, 0u);
    EXPECT_GE(heard[0].duration + heard[0].reference + 5, probed[0].second);
    EXPECT_LT(heard[0].duration, probed[0].second);
    // The others arrive in order and never before their time on the clock, shown until their end
    // (a text that came late is shown for what is left of its time). How soon after its cue a text
    // comes is up to the scheduler, so nothing bounds it from above.
    for (size_t i = 1; i < 3; ++i) {
        uint32_t end = probed[i].first + probed[i].second;
        EXPECT_EQ(texts[i], heard[i].text);
        EXPECT_GE(heard[i].reference + 5, probed[i].first) << i;
        EXPECT_GE(heard[i].reference, heard[i - 1].reference) << i;
        EXPECT_LE(heard[i].duration, probed[i].second) << i;
        EXPECT_GE(heard[i].reference + heard[i].duration + 5, end) << i;
    }
    // The framework's own events tell of the subtitle file only: the film's player hears none.
    EXPECT_TRUE(m_recorder.events().empty());
    player.stop();
}

TEST_F(SubtitleEngine, ACorrectionMovesEverySubtitleAndASeekBlanksThePendingOne) {
    std::string file = write("late.srt",
                             "1\n00:00:01,000 --> 00:00:02,500\none\n\n2\n00:00:03,000 --> 00:00:04,500\ntwo\n\n"
                             "3\n00:00:05,000 --> 00:00:06,500\nthree\n\n");
    MediaFrameworkPlayer player;
    startPlayer(player);
    MediaPlayer& engine = player.player();
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(engine.play(nullptr, EngineRecorder::onSubtitle, &m_recorder));
    // Once the subtitle runner exists: the correction, then a seek to the start applies it to all.
    ASSERT_TRUE(testsupport::waitFor([&] { return engine.setTimeCorrection(STREAM_SUBTITLE, 2000); }, 30000));
    ASSERT_TRUE(testsupport::waitFor([&] { return engine.setPosition(0); }, 30000));
    // The seek cancelled what was pending: a blank subtitle of 1 ms. (A slow start may have shown
    // the first cue at its old time before the correction: what counts comes after the seek.)
    std::vector<Heard> all = m_recorder.subtitles(true);
    ASSERT_FALSE(all.empty());
    size_t seek = all.size() - 1;
    while (seek > 0 && all[seek].text != " ") --seek;
    EXPECT_EQ(" ", all[seek].text);
    EXPECT_EQ(1u, all[seek].duration);
    auto afterSeek = [&] {
        std::vector<Heard> shown;
        std::vector<Heard> now = m_recorder.subtitles(true);
        for (size_t i = seek + 1; i < now.size(); ++i) {
            if (now[i].text != " ") shown.push_back(now[i]);
        }
        return shown;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return afterSeek().size() >= 3; }, 30000));
    std::vector<Heard> heard = afterSeek();
    // Each cue 2 s later, in order: never before its moved time and shown until its end.
    const char* texts[] = {"one", "two", "three"};
    const uint32_t due[] = {3000, 5000, 7000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i], heard[i].text);
        EXPECT_GE(heard[i].reference + 5, due[i]) << heard[i].text;
        EXPECT_LE(heard[i].duration, 1500u) << heard[i].text;
        EXPECT_GE(heard[i].reference + heard[i].duration + 5, due[i] + 1500) << heard[i].text;
    }
    engine.stop();
}

TEST_F(SubtitleEngine, PauseHoldsTheNextSubtitleUntilResumed) {
    // The cue runs long enough that no slow start drops it as past.
    std::string file = write("pause.srt", "1\n00:00:00,800 --> 00:00:50,000\nheld\n\n");
    MediaFrameworkPlayer player;
    startPlayer(player);
    MediaPlayer& engine = player.player();
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(engine.play(nullptr, EngineRecorder::onSubtitle, &m_recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return engine.engine()->referenceTime() >= 200; }, 30000));
    ASSERT_TRUE(engine.setSpeed(0));
    uint32_t held = engine.engine()->referenceTime();
    // A slow machine may take the pause only once the clock has passed the cue: then the text may
    // have come before it, and only the held clock is checked.
    bool beforeCue = held < 800;
    ZIDAD_Sleep(1500);
    if (beforeCue) {
        EXPECT_TRUE(m_recorder.subtitles().empty()) << "shown while paused at " << held;
    }
    EXPECT_EQ(held, engine.engine()->referenceTime());
    uint32_t resumedAt = ZIDAD_Time();
    ASSERT_TRUE(engine.setSpeed(1000));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_recorder.subtitles().empty(); }, 30000));
    uint32_t sinceResume = ZIDAD_TimeSubtract(ZIDAD_Time(), resumedAt);
    std::vector<Heard> shown = m_recorder.subtitles();
    ASSERT_EQ(1u, shown.size());
    Heard heard = shown[0];
    EXPECT_EQ("held", heard.text);
    EXPECT_GE(heard.reference + 5, 800u);
    if (beforeCue) {
        // It came after the resume, once the clock had run on from where it was held to the cue:
        // no sooner than that takes, and on a clock that did not jump ahead meanwhile.
        EXPECT_GE(sinceResume, 800u - held);
        EXPECT_LE(heard.reference, held + sinceResume);
    }
    engine.stop();
}

TEST_F(SubtitleEngine, EventsOfTheEngineFinishedStoppedAndAFileThatCannotBeShown) {
    MediaPlayer engine;
    ASSERT_TRUE(engine.registerSource(new ZazFsSource()));
    ASSERT_TRUE(engine.registerParser(new SrtParser()));
    ASSERT_TRUE(engine.registerDecoder(new TextualSubtitleDecoder()));
    ASSERT_TRUE(engine.registerRenderer(new SubtitleRenderer(engine.subtitleListener())));
    ASSERT_TRUE(engine.initialise());
    m_recorder.start();
    // All selected streams finished while playing forwards: event 3 for all types, speed 0. The
    // cue runs long enough that no slow start drops it as past (the end does not wait for it).
    std::string file = write("short.srt", "1\n00:00:00,500 --> 00:10:00,000\nonly\n\n");
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    EXPECT_FALSE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.heardEvent(ZAZ_MP_EVENT_END, 6); }, 30000));
    EXPECT_TRUE(m_recorder.heardEvent(ZAZ_MP_EVENT_STARTED, STREAM_SUBTITLE));
    EXPECT_EQ(0, engine.getSpeed());
    EXPECT_EQ(1u, m_recorder.subtitles().size());
    // After stop, event 1 for all types once the path has closed; play is possible again.
    engine.stop();
    ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.heardEvent(ZAZ_MP_EVENT_STOPPED, 6); }, 30000));
    ASSERT_TRUE(testsupport::waitFor([&] { return !engine.engine()->isPlaying(); }, 30000));
    EXPECT_FALSE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder)) << "no data path";
    // A file without a single entry: the path goes idle at once and reports finished.
    m_recorder.start();
    std::string empty = write("empty.srt", "1\n00:00:01,000 --> 00:00:02,000\n");
    ASSERT_TRUE(engine.selectStream(empty.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.heardEvent(ZAZ_MP_EVENT_END, 6); }, 30000));
    engine.stop();
}

TEST_F(SubtitleEngine, AStreamThatFindsNoDecoderIsAnErrorAndEndsPlayback) {
    MediaPlayer engine;
    ASSERT_TRUE(engine.registerSource(new ZazFsSource()));
    ASSERT_TRUE(engine.registerParser(new SrtParser()));
    ASSERT_TRUE(engine.registerRenderer(new SubtitleRenderer(engine.subtitleListener())));
    ASSERT_TRUE(engine.initialise());
    m_recorder.start();
    std::string file = write("nodecoder.srt", "1\n00:00:00,100 --> 00:00:00,200\nx\n\n");
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.heardEvent(ZAZ_MP_EVENT_START_FAILED, 6); }, 30000));
    ASSERT_TRUE(testsupport::waitFor([&] { return !engine.engine()->isPlaying(); }, 30000));
}

TEST_F(SubtitleEngine, ASelectedTypeWithoutPacketsIsDroppedAfter200PacketsOfTheOthers) {
    DataPath::setPassMs(1);
    std::string cues;
    for (int i = 0; i < 230; ++i) {
        char entry[96];
        std::snprintf(entry, sizeof entry, "%d\n00:%02d:%02d,000 --> 00:%02d:%02d,500\nx\n\n", i + 1, 10 + i / 60, i % 60, 10 + i / 60, i % 60);
        cues += entry;
    }
    std::string file = write("many.srt", cues);
    MediaFrameworkPlayer player;
    startPlayer(player);
    MediaPlayer& engine = player.player();
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    // The same file for audio: no path of its own, the file's path selects it too.
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_AUDIO, 0));
    ASSERT_TRUE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.heardEvent(ZAZ_MP_EVENT_START_FAILED, STREAM_AUDIO); }, 60000));
    // The subtitles go on.
    EXPECT_TRUE(engine.engine()->isPlaying());
    EXPECT_FALSE(m_recorder.heardEvent(ZAZ_MP_EVENT_START_FAILED, 6));
    engine.stop();
}

// A second stream kind from a file of its own, whose parser refuses every seek: a packet of kind 5
// and its renderer, which shows nothing.
class OtherStreamPacket : public TextSubtitlePacket {
public:
    int streamType() override { return STREAM_OTHER; }

protected:
    uint32_t recordSize() const override { return sizeof(OtherStreamPacket); }
    TextSubtitlePacket* construct(void* memory) const override { return new (memory) OtherStreamPacket(); }
};

class SeekRefusingParser : public AnyParser, public AnySeeker {
public:
    bool canParse(const char*, const uint8_t* header) override { return std::memcmp(header, "OTHER", 5) == 0; }
    AnyParser* clone(AnySource*) override { return new SeekRefusingParser(); }
    AnyRawPacket* readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) override {
        if (m_done || params->indexForType(STREAM_OTHER) != 0) return nullptr;
        m_done = true;
        return TextSubtitlePacket::make<OtherStreamPacket>(allocator, reinterpret_cast<const uint8_t*>("o"), 1, 200, 300);
    }
    AnySeeker* seeker() override { return this; }
    AnyDecoder* embeddedDecoder(int) override { return nullptr; }
    bool isEmbeddedParser() override { return false; }
    ZAZ_MediaPlayerFileDetails* getFileDetails(bool) override { return nullptr; }
    void byteOffsetChanged(uint32_t, uint32_t, bool) override {}
    uint32_t packetBufferSize() override { return 1024; }
    int seekCapability() override { return CAN_SEEK_TIME; }
    bool seekTimeOffset(uint32_t) override { return false; }
    bool seekNextKeyFrame(bool) override { return false; }

private:
    bool m_done = false;
};

class OtherRenderer : public SubtitleRenderer {
public:
    OtherRenderer() : SubtitleRenderer(nullptr) {}
    bool canRender(int type) override { return type == STREAM_OTHER; }
};

TEST_F(SubtitleEngine, APositionThatOnePathRefusesIsUndoneOnAllAndReportedAsAFailure) {
    MediaPlayer engine;
    ASSERT_TRUE(engine.registerSource(new ZazFsSource()));
    ASSERT_TRUE(engine.registerParser(new SrtParser()));
    ASSERT_TRUE(engine.registerParser(new SeekRefusingParser()));
    ASSERT_TRUE(engine.registerDecoder(new TextualSubtitleDecoder()));
    ASSERT_TRUE(engine.registerRenderer(new SubtitleRenderer(engine.subtitleListener())));
    ASSERT_TRUE(engine.registerRenderer(new OtherRenderer()));
    ASSERT_TRUE(engine.initialise());
    m_recorder.start();
    m_recorder.referenceTime = [&engine] { return engine.engine()->referenceTime(); };
    // The first cue runs long enough that no slow start drops it as past.
    std::string film = write("seek.srt", "1\n00:00:00,300 --> 00:00:50,000\nx\n\n2\n00:01:00,000 --> 00:01:01,000\ny\n\n");
    std::string other = write("seek.other", "OTHER stream");
    ASSERT_TRUE(engine.selectStream(film.c_str(), STREAM_SUBTITLE, 0));
    ASSERT_TRUE(engine.selectStream(other.c_str(), STREAM_OTHER, 0));
    ASSERT_TRUE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &m_recorder));
    // Both paths have their runners once the first subtitle has been shown.
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_recorder.subtitles().empty(); }, 30000));
    ZIDAD_Sleep(300);
    uint32_t wallBefore = ZIDAD_Time();
    uint32_t before = engine.engine()->referenceTime();
    EXPECT_FALSE(engine.setPosition(30));
    // The clock went back to where it stood, not to 30 s: it ran on from there by no more than
    // the time that passed around the call.
    uint32_t after = engine.engine()->referenceTime();
    uint32_t passed = ZIDAD_TimeSubtract(ZIDAD_Time(), wallBefore);
    EXPECT_GE(after, before);
    EXPECT_LE(after, before + passed);
    engine.stop();
}

TEST_F(SubtitleEngine, RegistrationSelectionAndPathLimits) {
    MediaPlayer engine;
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(engine.registerDecoder(new TextualSubtitleDecoder()));
    AnyDecoder* seventeenth = new TextualSubtitleDecoder();
    EXPECT_FALSE(engine.registerDecoder(seventeenth));
    delete seventeenth;
    ASSERT_TRUE(engine.registerSource(new ZazFsSource()));
    ASSERT_TRUE(engine.registerParser(new SrtParser()));
    ASSERT_TRUE(engine.registerRenderer(new SubtitleRenderer(engine.subtitleListener())));
    ASSERT_TRUE(engine.initialise());
    AnyParser* late = new SrtParser();
    EXPECT_FALSE(engine.registerParser(late));
    delete late;
    std::string file = write("a.srt", "1\n00:00:01,000 --> 00:00:02,000\nx\n\n");
    EXPECT_TRUE(engine.selectStream(file.c_str(), STREAM_VIDEO, -1)) << "index -1 without a path";
    EXPECT_FALSE(engine.selectStream(file.c_str(), 6, 0));
    EXPECT_FALSE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, -2));
    EXPECT_FALSE(engine.selectStream("relative/name.srt", STREAM_SUBTITLE, 0));
    EXPECT_FALSE(engine.selectStream(path("missing.srt").c_str(), STREAM_SUBTITLE, 0));
    // A file shorter than the 2048-byte header still finds its parser.
    ASSERT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 0));
    // A second index on the same file changes that path's selection.
    EXPECT_TRUE(engine.selectStream(file.c_str(), STREAM_SUBTITLE, 1));
    // Six paths at most: the seventh file is refused.
    for (int i = 0; i < 5; ++i) {
        std::string other = write("f" + std::to_string(i) + ".srt", "1\n00:00:01,000 --> 00:00:02,000\nx\n\n");
        EXPECT_TRUE(engine.selectStream(other.c_str(), i, 0)) << i;
    }
    std::string seventh = write("seventh.srt", "1\n00:00:01,000 --> 00:00:02,000\nx\n\n");
    EXPECT_FALSE(engine.selectStream(seventh.c_str(), STREAM_OTHER, 0));
}

}  // namespace
