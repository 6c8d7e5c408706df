// Local playback: the first output reported as event 0, positions that follow the stream, the end
// as event 3, an audio switch that goes on where it was, trick speeds and seeks, external
// subtitles started one second after the first picture, a start that produces nothing, FLV
// refused, and names on a USB drive.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoDecoder.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_media_player_private.h"
#include "tests/porting/media/player/MediaPlayerTestSupport.h"
#include "tests/porting/system/PortingTestSupport.h"

#include <fstream>

namespace {

using namespace playertest;

class LocalPlayTest : public PlayerTest {};

TEST_F(LocalPlayTest, PlaysToTheEndWithPositionsThatFollowTheStream) {
    ASSERT_TRUE(playFile(filePath("h264-aac.mp4")));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
    uint32_t duration = 0;
    EXPECT_TRUE(ZAZ_MediaPlayerGetDuration(m_player, &duration));
    EXPECT_EQ(3u, duration);
    EXPECT_EQ(1000, ZAZ_MediaPlayerGetSpeed(m_player));
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 1; }));
    uint32_t size[2] = {9, 9};
    EXPECT_TRUE(ZAZ_MediaPlayerGetSizeBytes(m_player, size));
    EXPECT_EQ(0u, size[0]);
    EXPECT_GT(size[1], 0u);
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
    // The end is reported once the stream is fed whole; the decoders present what they hold
    // after that, later on a loaded machine.
    EXPECT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 2; }, 60000));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STOPPED));
    std::vector<int> events = PlayerEvents::instance().all();
    EXPECT_EQ((std::vector<int>{ZAZ_MP_EVENT_STARTED, ZAZ_MP_EVENT_END, ZAZ_MP_EVENT_STOPPED}), events);
    EXPECT_FALSE(ZAZ_MediaPlayerStop(m_player));  // not active any more
}

TEST_F(LocalPlayTest, EachContainerStartsPlaying) {
    for (const char* file : {"h264-ac3.mkv", "mpeg2-mp2.ts", "mpeg1-mp2.mpg", "mpeg2-ac3.vob", "h264-mp3.avi", "tone.mp3"}) {
        SCOPED_TRACE(file);
        PlayerEvents::instance().clear();
        ASSERT_TRUE(playFile(filePath(file)));
        EXPECT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
        EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
    }
}

TEST_F(LocalPlayTest, AnAudioSwitchGoesOnAtTheSamePosition) {
    ASSERT_TRUE(playFile(filePath("h264-two-audio.mp4")));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 1; }));
    uint32_t before = ZAZ_MediaPlayerGetPosition(m_player);
    std::string path = filePath("h264-two-audio.mp4");
    ASSERT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, path.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 1));
    EXPECT_EQ(1u, zaz_mp_module().activeAudio.load());
    AudioDecoder::Status status;
    ASSERT_TRUE(testsupport::waitFor([&] {
        get_audio_decode_handle(0)->getStatus(&status);
        return status.started && status.framesDecoded > 0;
    }));
    uint64_t position = get_playback_handle()->status().positionMs;
    EXPECT_GE(position + 500, before * 1000ull);
    EXPECT_GE(ZAZ_MediaPlayerGetPosition(m_player), before);
}

// An audio switch starts the clock again from the restarted decoders: it is invalidated, then
// set by the pictures alone when the new sound fails to start, else by whichever decoder comes
// first.
TEST_F(LocalPlayTest, AnAudioSwitchRestartsTheClockFromTheDecodersThatRun) {
    std::string path = filePath("h264-two-audio.mp4");
    ASSERT_TRUE(playFile(path));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
    StcChannel* stc = m_player->stc;
    ASSERT_NE(nullptr, stc);
    ASSERT_TRUE(m_player->stcInUse);
    struct Case {
        int track;
        bool soundFails;
        int behaviour;
    } cases[] = {{1, true, StcChannel::BEHAVIOUR_VIDEO_MASTER}, {0, false, StcChannel::BEHAVIOUR_FIRST_AVAILABLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        uint64_t invalidations = stc->status().invalidations;
        if (c.soundFails) get_audio_decode_handle(0)->failNextStart(CHIP_ERROR_NOT_SUPPORTED);
        ASSERT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, path.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, c.track));
        EXPECT_EQ(invalidations + 1, stc->status().invalidations);
        StcChannel::Settings settings;
        stc->getSettings(&settings);
        EXPECT_EQ(c.behaviour, settings.behaviour);
    }
}

// The frame rate the probe found reaches the video decoder with its start settings.
TEST_F(LocalPlayTest, TheFrameRateOfTheFileReachesTheVideoDecoder) {
    ASSERT_TRUE(playFile(filePath("h264-aac.mp4")));
    EXPECT_EQ(3u, get_video_decode_handle()->startSettings().frameRate);  // 25 pictures a second
}

TEST_F(LocalPlayTest, TrickSpeedsPausesAndSeeks) {
    ASSERT_TRUE(playFile(filePath("h264-aac.mp4")));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
    RecordingPlayback* playback = get_playback_handle();
    EXPECT_TRUE(ZAZ_MediaPlayerSetSpeed(m_player, 4000));
    EXPECT_EQ(16000, playback->status().trickRate);
    EXPECT_TRUE(ZAZ_MediaPlayerSetSpeed(m_player, 3000));
    EXPECT_EQ(3000, playback->status().trickRate);
    EXPECT_FALSE(ZAZ_MediaPlayerSetSpeed(m_player, 40000));
    EXPECT_TRUE(ZAZ_MediaPlayerSetSpeed(m_player, 0));
    EXPECT_EQ(RecordingPlayback::STATE_PAUSED, playback->status().state);
    uint32_t paused = ZAZ_MediaPlayerGetPosition(m_player);
    EXPECT_EQ(paused, ZAZ_MediaPlayerGetPosition(m_player));
    // Beyond the end: one second before it.
    EXPECT_TRUE(ZAZ_MediaPlayerSetPosition(m_player, 100));
    EXPECT_EQ(2u, ZAZ_MediaPlayerGetPosition(m_player));
    EXPECT_TRUE(ZAZ_MediaPlayerSetSpeed(m_player, 1000));
    EXPECT_EQ(1000, playback->status().trickRate);
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
}

TEST_F(LocalPlayTest, FlvIsRefusedAtPlayAndDataFailuresGiveFalse) {
    EXPECT_FALSE(playFile(filePath("flv1-mp3.flv")));
    EXPECT_FALSE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    EXPECT_FALSE(ZAZ_MediaPlayerSetSpeed(m_player, 0));
    EXPECT_FALSE(ZAZ_MediaPlayerSetPosition(m_player, 1));
    EXPECT_FALSE(ZAZ_MediaPlayerSelectStream(m_player, filePath("h264-aac.mp4").c_str(), ZAZ_MP_STREAM_UNSUPPORTED, nullptr, 0));
    EXPECT_FALSE(ZAZ_MediaPlayerSelectStream(m_player, nullptr, ZAZ_MP_STREAM_VIDEO, nullptr, 0));
    EXPECT_FALSE(ZAZ_MediaPlayerSelectStream(m_player, "a.ts", ZAZ_MP_STREAM_VIDEO, nullptr, 0));
}

// Truncated files: the probe may still describe them; what plays or not, nothing crashes.
TEST_F(LocalPlayTest, TruncatedFilesFailOrPlayWithoutACrash) {
    for (const char* file : {"h264-aac.mp4", "h264-ac3.mkv", "xvid-mp3.avi"}) {
        std::vector<uint8_t> bytes = mediatest::readFile(filePath(file));
        std::string cut = filesFolder() + "/cut-" + std::to_string(getpid()) + "-" + file;
        {
            std::ofstream out(cut, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 3));
        }
        if (playFile(cut)) ZAZ_MediaPlayerStop(m_player);
        unlink(cut.c_str());
    }
}

// A start that shows nothing within 3 s is a failed start (event 12 then 1), not the end of a
// stream that never played: a transport stream cut after its first packets, played without sound.
TEST_F(LocalPlayTest, AStartThatProducesNothingIsReportedAsAFailedStart) {
    zaz_mp_module().startWatchMs = m_startWatchMs;
    std::vector<uint8_t> bytes = mediatest::readFile(filePath("mpeg2-mp2.ts"));
    std::string cut = filesFolder() + "/head-" + std::to_string(getpid()) + ".ts";
    {
        std::ofstream out(cut, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), 188 * 12);
    }
    ASSERT_TRUE(playFile(cut, -1));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STOPPED));
    EXPECT_EQ((std::vector<int>{ZAZ_MP_EVENT_START_FAILED, ZAZ_MP_EVENT_STOPPED}), PlayerEvents::instance().all());
    EXPECT_EQ(ZAZ_MP_STOPPED, m_player->state.load());
    unlink(cut.c_str());
}

TEST_F(LocalPlayTest, ASubtitleSelectedBeforePlayIsPlayedAndPlacedAfterTheFirstPicture) {
    ASSERT_NE(nullptr, FrameworkDouble::instance);
    std::string movie = filePath("h264-aac.mp4");
    ASSERT_NE(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, movie.c_str(), nullptr, 1));
    ZAZ_MediaPlayerSelectStream(m_player, movie.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, 0);
    ZAZ_MediaPlayerSelectStream(m_player, movie.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
    std::string subtitles = filesFolder() + "/other.srt";
    ASSERT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, subtitles.c_str(), ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, nullptr, 2));
    ASSERT_TRUE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    ASSERT_TRUE(testsupport::waitFor([] { return FrameworkDouble::instance->called("position"); }));
    std::vector<std::string> calls = FrameworkDouble::instance->calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ("select " + subtitles + " 4 2 before-start", calls[0]);
    EXPECT_EQ("play after-start", calls[1]);
    EXPECT_EQ("position", calls[2].substr(0, 8));
    ZAZ_MediaPlayerSetTimeCorrection(m_player, ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, 250);
    ZAZ_MediaPlayerSetTimeCorrection(m_player, ZAZ_MP_STREAM_VIDEO, 100);
    EXPECT_EQ("correction 4 250", FrameworkDouble::instance->calls().back());
}

// Names on a USB drive: "usb://<path>" is looked for on each mounted drive; a name that climbs
// out of the drive is not found, even when such a file exists beside it.
class UsbPlayTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_fs_set_initialised(true);
        plugFatDisk("sdb", 1);
        ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
        ASSERT_FALSE(filesFolder().empty());
        std::string movie = filePath("h264-aac.mp4");
        ASSERT_EQ(0, system(("cp '" + movie + "' '" + path("/dev/sdb1/movie.mp4") + "'").c_str()));
        ASSERT_EQ(0, system(("cp '" + movie + "' '" + path("/dev/outside.mp4") + "'").c_str()));
        m_player = ZAZ_MediaPlayerOpen();
    }
    void TearDown() override {
        ZAZ_MediaPlayerClose(m_player);
        PortingRootTest::TearDown();
    }
    ZAZ_MediaPlayerHandle m_player = nullptr;
};

TEST_F(UsbPlayTest, AUsbNameIsFoundOnTheDriveAndNotOutsideIt) {
    ASSERT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, "usb://movie.mp4", ZAZ_MP_STREAM_VIDEO, nullptr, 0));
    EXPECT_EQ(path("/mnt/sdb1") + "//movie.mp4", std::string(m_player->current));
    EXPECT_EQ(3u, m_player->details.duration);

    m_player->current[0] = '\0';
    ZAZ_MediaPlayerSelectStream(m_player, "usb://../outside.mp4", ZAZ_MP_STREAM_VIDEO, nullptr, 0);
    EXPECT_EQ("", std::string(m_player->current));
    ASSERT_EQ(0, symlink(path("/dev").c_str(), path("/dev/sdb1/up").c_str()));
    ZAZ_MediaPlayerSelectStream(m_player, "usb://up/outside.mp4", ZAZ_MP_STREAM_VIDEO, nullptr, 0);
    EXPECT_EQ("", std::string(m_player->current));
}

}  // namespace

namespace {

// A drive's file name that cannot be resolved (no such drive, a way out of it) is refused: it is
// not taken as a path of its own.
TEST_F(UsbPlayTest, ADriveNameThatCannotBeResolvedIsRefused) {
    const char* names[] = {"5,u:/movie.mp4", "0,u:/../outside.mp4", "0,u:/../../dev/outside.mp4"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        m_player->current[0] = '\0';
        EXPECT_FALSE(ZAZ_MediaPlayerSelectStream(m_player, name, ZAZ_MP_STREAM_VIDEO, nullptr, 0));
        EXPECT_EQ("", std::string(m_player->current));
        EXPECT_FALSE(ZAZ_MediaPlayerSelectStream(m_player, name, ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, nullptr, 0));
        EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, name, nullptr, 0));
    }
    EXPECT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, "0,u:/movie.mp4", ZAZ_MP_STREAM_VIDEO, nullptr, 0));
}

}  // namespace
