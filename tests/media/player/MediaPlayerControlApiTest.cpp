// The media player interface as the control API hands it out, in a set-top started in the test's
// own process with the media object factory registered: files made by ffmpeg
// (tools/make-media-player-test-files.sh) play and stop on the main decoders with their events in
// order and an SRT file's subtitles beside them, their details and streams are those of the .probe
// files, an HTTP stream from the python web peer plays, and the media data sink feeds the player.
#include "ivra/AnyMediaDataSink.h"
#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/SolvaneUser.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "media/IVRAMediaPlayerInterface.h"
#include "media/MediaObjectFactory.h"
#include "media/MseStreamData.h"
#include "porting/media/zaz_media_player.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Receives the control interface when the set-top starts its application. It holds a reference to
// the caller's pointer, so storing the interface here fills the fixture's m_api directly.
class ApiUser : public SolvaneUser {
public:
    explicit ApiUser(IVRAControlInterface*& control) : m_control(control) {}
    void startApplication(IVRAControlInterface* control, bool, PeskaSystemInitialiser*) override { m_control = control; }
    void exitApplication() override {}
    AnyStandbyClient* standbyClient() override { return nullptr; }

private:
    IVRAControlInterface*& m_control;
};

// Notes statuses and subtitle texts in the order they arrive. Events can come in while the test
// thread polls, so one mutex guards both lists and the getters return copies that stay valid after
// the lock is released.
class PlayerHeard : public AnyMediaPlayerListener {
public:
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType) override {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_statuses.push_back(status);
    }
    // The tests fetch details through getFileDetails and compare its result, so this event is not
    // noted.
    void mediaFileDetails(MediaFileDetails&) override {}
    void mediaPlayerSubtitleEvent(const UString& text, unsigned) override {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_subtitles.push_back(text.charArray());
    }
    std::vector<int> statuses() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_statuses;
    }
    std::vector<std::string> subtitles() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_subtitles;
    }
    // Works on the copy from statuses() and takes no lock itself: the mutex is not recursive, so
    // holding it across that call would deadlock.
    bool has(int status) {
        for (int s : statuses()) {
            if (s == status) return true;
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_statuses.clear();
        m_subtitles.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_statuses;
    std::vector<std::string> m_subtitles;
};

std::string filmFolder() { return mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files"); }

// The name=value lines of a .probe file.
std::map<std::string, std::string> probeOf(const std::string& file) {
    // Splits at the first equals sign, so a value may contain more of them; a line without one is
    // skipped. A value that begins with a quote loses its first and last character:
    // codec_type="video" gives video. If the file can't be opened, the map is empty.
    std::map<std::string, std::string> values;
    std::ifstream in(file + ".probe");
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        values[line.substr(0, eq)] = value;
    }
    return values;
}

class MediaPlayerControlApi : public ::testing::Test {
protected:
    // The factory is registered before the set-top starts. The user passed to initialise fills
    // m_api while the set-top comes up, so the pointer is checked straight afterwards, before the
    // listener is registered through it.
    void SetUp() override {
        ASSERT_FALSE(filmFolder().empty());
        m_factory.initialise();
        solvaneRegisterMediaObjectFactory(&m_factory);
        ASSERT_TRUE(m_setTop.initialise(new ApiUser(m_api)));
        ASSERT_NE(nullptr, m_api);
        m_api->getMediaPlayerPublisher()->registerListener(&m_heard);
    }
    // GoogleTest calls this even when SetUp stopped at a failed assertion, hence the null check.
    // The listener has to go here because m_heard is declared last and so is destroyed before the
    // set-top.
    void TearDown() override {
        if (m_api != nullptr) m_api->getMediaPlayerPublisher()->deregisterListener(&m_heard);
    }

    // The order matters, as members are destroyed in reverse: the set-top goes before the factory
    // registered for it, and the root folder goes last.
    TempRoot m_root;
    MediaObjectFactory m_factory;
    StandardSettop m_setTop;
    IVRAControlInterface* m_api = nullptr;
    PlayerHeard m_heard;
};

TEST_F(MediaPlayerControlApi, AFilmPlaysToItsEndWithItsSubtitlesAndStops) {
    AnyMediaPlayerInterface* player = m_api->requestMediaPlayerInterface();
    ASSERT_NE(nullptr, player);
    EXPECT_TRUE(m_api->isMediaPlayerInUse());
    // One at a time.
    EXPECT_EQ(nullptr, m_api->requestMediaPlayerInterface());

    std::string film = filmFolder() + "/h264-aac.mp4";
    MediaFileDetails details;
    ASSERT_TRUE(player->getFileDetails(film.c_str(), details, nullptr));
    std::map<std::string, std::string> probe = probeOf(film);
    // A line missing from the .probe file reads as an empty string, for which std::stod throws, so
    // the test fails instead of comparing with 0. The durations may differ by up to a second.
    EXPECT_NEAR(std::stod(probe["format_duration"]), details.duration(), 1.0);
    ASSERT_EQ(2u, details.streams().size());
    EXPECT_EQ(probe["streams_stream_0_codec_type"] == "video" ? ZAZ_MP_STREAM_VIDEO : ZAZ_MP_STREAM_AUDIO, details.streams()[0].type);
    EXPECT_EQ(probe["streams_stream_1_codec_type"] == "audio" ? ZAZ_MP_STREAM_AUDIO : ZAZ_MP_STREAM_VIDEO, details.streams()[1].type);

    std::string srt = m_root.path() + "/film.srt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the player opens the file.
    std::ofstream(srt) << "1\n00:00:00,600 --> 00:00:01,500\nA <i>subtitle</i>\n\n";
    // Video index -1 selects no video; index 0 does.
    IVRAMediaPlayerInterface* concrete = dynamic_cast<IVRAMediaPlayerInterface*>(player);
    // The selection and playing states are asked of the concrete class, so the interface handed
    // out must really be one.
    ASSERT_NE(nullptr, concrete);
    // Selecting no video is a valid request and succeeds; only isVideoSelected tells it from a
    // selection.
    ASSERT_TRUE(player->selectStream(film.c_str(), ZAZ_MP_STREAM_VIDEO, -1, nullptr));
    EXPECT_FALSE(concrete->isVideoSelected());
    ASSERT_TRUE(player->selectStream(film.c_str(), ZAZ_MP_STREAM_VIDEO, 0, nullptr));
    EXPECT_TRUE(concrete->isVideoSelected());
    ASSERT_TRUE(player->selectStream(film.c_str(), ZAZ_MP_STREAM_AUDIO, 0, nullptr));
    ASSERT_TRUE(player->selectStream(srt.c_str(), ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, 0, nullptr));
    ASSERT_TRUE(player->play(false));
    EXPECT_EQ(1, ZAZ_IsMediaPlaybackInProgress());
    // Status 1 is the end of the stream and 0 the start. The film plays through in real time, so
    // the wait is generous.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_heard.has(1); }, 60000));
    // Started, then the end of the stream.
    std::vector<int> statuses = m_heard.statuses();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(0, statuses.front());
    // The end must also be the last status, with nothing reported after it.
    EXPECT_EQ(1, statuses.back());
    // The listener keeps what it heard, so a subtitle shown during the film still counts here
    // after the end.
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_heard.subtitles().empty(); }, 30000));
    EXPECT_EQ("A subtitle", m_heard.subtitles()[0]);
    EXPECT_TRUE(player->stop());
    // Stopping also drops the video selection, so another playback would have to select its
    // streams again.
    EXPECT_FALSE(concrete->isVideoSelected());
    EXPECT_FALSE(concrete->isPlaying());
    // Stopped already: the porting layer says so through the control API's stop.
    EXPECT_FALSE(m_api->stopMediaPlayer());

    // Data pushed into the sink reaches the player handed out (which takes no pushed data here).
    AnyMediaDataSink* sink = m_api->getMediaDataSink();
    ASSERT_NE(nullptr, sink);
    ASSERT_NE(nullptr, m_api->getMediaDataSource());
    unsigned char bytes[2] = {1, 2};
    MseStreamData sample(bytes, 2, 0, 0.0, 0.0, 0.04);
    // 1 says that the sample reached a player, not that it was used: consumed stays false. After
    // the release the same call gives 0.
    EXPECT_EQ(1, sink->sendData(0, &sample, false));
    EXPECT_FALSE(sample.consumed());

    m_api->releaseMediaPlayerInterface(player);
    EXPECT_FALSE(m_api->isMediaPlayerInUse());
    EXPECT_EQ(0, sink->sendData(0, &sample, false)) << "no consumer after the release";
    // A release must make the interface available again, where a second request during use gave
    // null.
    player = m_api->requestMediaPlayerInterface();
    ASSERT_NE(nullptr, player);
    m_api->releaseMediaPlayerInterface(player);
}

TEST_F(MediaPlayerControlApi, TheNinthEndOfStreamInARowStopsPlaybackOnTheControlTasksThread) {
    AnyMediaPlayerInterface* handedOut = m_api->requestMediaPlayerInterface();
    ASSERT_NE(nullptr, handedOut);
    IVRAMediaPlayerInterface* player = dynamic_cast<IVRAMediaPlayerInterface*>(handedOut);
    ASSERT_NE(nullptr, player);
    std::string film = filmFolder() + "/mpeg2-mp2.ts";
    MediaFileDetails details;
    ASSERT_TRUE(player->getFileDetails(film.c_str(), details, nullptr));
    ASSERT_TRUE(player->selectStream(film.c_str(), ZAZ_MP_STREAM_VIDEO, 0, nullptr));
    ASSERT_TRUE(player->selectStream(film.c_str(), ZAZ_MP_STREAM_AUDIO, 0, nullptr));
    ASSERT_TRUE(player->play(false));
    ASSERT_TRUE(player->isPlaying());
    // Once started (whose event restarts the count), ends of stream as the porting layer's thread
    // reports them: eight leave it playing.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_heard.has(0); }, 60000));
    // The events are fed in directly through the static call-back, with the player as its context,
    // so the test need not wait for nine real ends of stream.
    for (int i = 0; i < 8; ++i) IVRAMediaPlayerInterface::playbackEvent(ZAZ_MP_EVENT_END, ZAZ_MP_STREAM_UNSUPPORTED, player, player);
    // A stop would happen on another thread, so this gives a wrong, early one time to show before
    // the check.
    ZIDAD_Sleep(200);
    EXPECT_TRUE(player->isPlaying());
    IVRAMediaPlayerInterface::playbackEvent(ZAZ_MP_EVENT_END, ZAZ_MP_STREAM_UNSUPPORTED, player, player);
    // The ninth event only sets the stop going; playback ends later on the other thread, so the
    // state is polled.
    EXPECT_TRUE(testsupport::waitFor([&] { return !player->isPlaying(); }, 30000));
    m_api->releaseMediaPlayerInterface(handedOut);
}

TEST_F(MediaPlayerControlApi, AnHttpStreamFromTheWebPeerPlays) {
    PeerProcess server;
    std::string www = m_root.path() + "/www";
    // The peer's folder holds a copy of just this film, so the address below names the one file
    // there is to serve.
    ASSERT_EQ(0, system(("mkdir -p '" + www + "' && cp '" + filmFolder() + "/mpeg2-mp2.ts' '" + www + "/'").c_str()));
    ASSERT_TRUE(server.start("http_peer.py", {"--root", www, "--log", m_root.path() + "/requests.log"}));
    AnyMediaPlayerInterface* player = m_api->requestMediaPlayerInterface();
    ASSERT_NE(nullptr, player);
    // The port is known only once the peer has started, so the address is built after that.
    // Details and both selections use the same string.
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/mpeg2-mp2.ts";
    MediaFileDetails details;
    ASSERT_TRUE(player->getFileDetails(url.c_str(), details, nullptr));
    ASSERT_TRUE(player->selectStream(url.c_str(), ZAZ_MP_STREAM_VIDEO, 0, nullptr));
    ASSERT_TRUE(player->selectStream(url.c_str(), ZAZ_MP_STREAM_AUDIO, 0, nullptr));
    ASSERT_TRUE(player->play(false));
    // The start is enough here; the film is stopped early instead of being played to its end.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_heard.has(0); }, 60000));
    EXPECT_TRUE(player->stop());
    m_api->releaseMediaPlayerInterface(player);
    // The peer goes last, after the player has been stopped and released, so no playback loses its
    // source midway.
    server.stop();
}

}  // namespace
