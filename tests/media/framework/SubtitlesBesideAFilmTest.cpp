// The porting layer's media player with the framework player installed, as the receiver runs
// it: a film made by ffmpeg (tools/make-media-player-test-files.sh) with a subtitle file beside
// it, made by ffmpeg from SRT (LF line ends as ffmpeg writes them, and the same in CR LF) or
// written as SubViewer 2; the texts reach the player's subtitle call-back in order.
#include "media/framework/MediaFrameworkPlayer.h"
#include "media/framework/MediaPlayerImpl.h"
#include "porting/media/zaz_media_framework.h"
#include "porting/media/zaz_media_player.h"
#include "porting/media/zaz_media_player_private.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/media/framework/FrameworkTestSupport.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string filmFolder() { return mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files"); }

// The framework player the media player made, so that a test can read its reference clock (the
// media player makes it at its first open, once for the process; null if that came before).
Media::MediaFrameworkPlayer* s_made = nullptr;
AnyMediaFrameworkPlayer* makeNoted() {
    s_made = static_cast<Media::MediaFrameworkPlayer*>(Media::MediaFrameworkPlayer::make());
    return s_made;
}

class SubtitlesBesideAFilm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(filmFolder().empty());
        zaz_fs_set_initialised(true);
        zaz_media_player_set_framework_factory(makeNoted);
        m_startWatchMs = zaz_mp_module().startWatchMs.exchange(60000);
        ZAZ_VideoSelectSource(mediatest::MediaLayer::video(), ZAZ_SOURCE_MEDIA_PLAYER);
        ZAZ_AudioSelectSource(mediatest::MediaLayer::audio(0), ZAZ_SOURCE_MEDIA_PLAYER);
        m_player = ZAZ_MediaPlayerOpen();
        ASSERT_NE(nullptr, m_player);
    }
    void TearDown() override {
        ZAZ_MediaPlayerStop(m_player);
        ZAZ_MediaPlayerClose(m_player);
        ZAZ_VideoSelectSource(mediatest::MediaLayer::video(), static_cast<ZAZ_DeviceSource>(0));
        ZAZ_AudioSelectSource(mediatest::MediaLayer::audio(0), static_cast<ZAZ_DeviceSource>(0));
        zaz_mp_module().startWatchMs = m_startWatchMs;
        zaz_fs_set_initialised(false);
    }
    std::string path(const std::string& name) { return std::string(getenv("QUOLT_ROOT")) + "/" + name; }

    // Plays the film with the subtitle file selected before play.
    void playWith(const std::string& subtitles) {
        std::string film = filmFolder() + "/h264-aac.mp4";
        ASSERT_NE(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, film.c_str(), nullptr, 1));
        ZAZ_MediaPlayerSelectStream(m_player, film.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, 0);
        ZAZ_MediaPlayerSelectStream(m_player, film.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
        ASSERT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, subtitles.c_str(), ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, nullptr, 0));
        m_recorder.start();
        if (s_made != nullptr) m_recorder.referenceTime = [] { return s_made->player().engine()->referenceTime(); };
        ASSERT_TRUE(ZAZ_MediaPlayerPlay(m_player, frameworktest::EngineRecorder::onEvent, nullptr, frameworktest::EngineRecorder::onSubtitle, 0,
                                        &m_recorder));
    }

    mediatest::MediaLayer m_layer;
    ZAZ_MediaPlayerHandle m_player = nullptr;
    frameworktest::EngineRecorder m_recorder;
    int m_startWatchMs = 0;

    // A text read before its cue keeps the cue's whole duration; one that a slow machine read
    // once its time had begun, only what is left of it: it never runs past the cue's end, nor
    // stops before it (the clock is read after the text came). Without the clock (the player was
    // made before this suite ran), only that it does not run past.
    void expectShownToItsEnd(const frameworktest::Heard& heard, std::pair<uint32_t, uint32_t> cue, const char* name) {
        EXPECT_GT(heard.duration, 0u) << name;
        EXPECT_LE(heard.duration, cue.second) << name;
        if (!m_recorder.referenceTime) return;
        EXPECT_GE(heard.reference + 5, cue.first) << name;
        if (heard.duration < cue.second) {
            EXPECT_GE(heard.reference + heard.duration + 5, cue.first + cue.second) << name;
        }
    }
};

// The first cue late enough to be read before its time on a busy machine (one that comes when
// its time has begun is shown for the rest of it only).
const char kFilmCues[] =
    "1\n00:00:03,000 --> 00:00:03,900\nFirst <b>words</b>\n\n"
    "2\n00:00:04,100 --> 00:00:05,000\nSecond words\nand a line more\n\n";

TEST_F(SubtitlesBesideAFilm, SrtFilesMadeByFfmpegWithEitherLineEnd) {
    frameworktest::writeFile(path("in.srt"), kFilmCues);
    ASSERT_EQ(0, std::system(("ffmpeg -v error -y -i '" + path("in.srt") + "' -f srt '" + path("film.srt") + "'").c_str()));
    std::vector<std::pair<uint32_t, uint32_t>> probed = frameworktest::probeCues(path("film.srt"));
    ASSERT_EQ(2u, probed.size());
    std::string lf = frameworktest::readFile(path("film.srt"));
    std::string crlf;
    for (char c : lf) {
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf.push_back('\r');
        crlf.push_back(c);
    }
    frameworktest::writeFile(path("film-crlf.srt"), crlf);
    for (const char* name : {"film.srt", "film-crlf.srt"}) {
        playWith(path(name));
        ASSERT_TRUE(testsupport::waitFor([&] { return m_recorder.subtitles().size() >= 2; }, 60000)) << name;
        std::vector<frameworktest::Heard> heard = m_recorder.subtitles();
        EXPECT_EQ("First words", heard[0].text) << name;
        expectShownToItsEnd(heard[0], probed[0], name);
        EXPECT_EQ(0u, heard[1].text.find("Second words")) << name;
        EXPECT_NE(std::string::npos, heard[1].text.find("and a line more")) << name;
        expectShownToItsEnd(heard[1], probed[1], name);
        EXPECT_LT(heard[0].at, heard[1].at);
        ZAZ_MediaPlayerStop(m_player);
    }
}

TEST_F(SubtitlesBesideAFilm, ASubViewerFileBesideTheFilm) {
    frameworktest::writeFile(path("film.sub"),
                             "[INFORMATION]\r\n[TITLE]Film\r\n[AUTHOR]\r\n[SOURCE]\r\n[PRG]\r\n[FILEPATH]\r\n[DELAY]0\r\n[CD TRACK]0\r\n"
                             "[COMMENT]\r\n[END INFORMATION]\r\n[SUBTITLE]\r\n[COLF]&HFFFFFF,[STYLE]no,[SIZE]18,[FONT]Arial\r\n"
                             "00:00:00.60,00:00:01.50\r\nFrom SubViewer\r\n\r\n");
    std::vector<std::pair<uint32_t, uint32_t>> probed = frameworktest::probeCues(path("film.sub"), "subviewer");
    ASSERT_EQ(1u, probed.size());
    playWith(path("film.sub"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_recorder.subtitles().empty(); }, 60000));
    EXPECT_EQ("From SubViewer", m_recorder.subtitles()[0].text);
    expectShownToItsEnd(m_recorder.subtitles()[0], probed[0], "film.sub");
}

}  // namespace
