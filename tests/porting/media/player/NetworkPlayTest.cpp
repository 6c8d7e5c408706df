// Network streams from the python web peer on 127.0.0.1: TS and MP4 over HTTP, HTTPS verified
// against the configured CA file, an HLS playlist made by ffmpeg across its segments, refused
// connections and missing content, the user agent and extra header lines, garbage answers, and
// the address and DLNA protocol information rules.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/VideoDecoder.h"
#include "platform/chip/PidChannel.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/RecordingPlayback.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_media_player_private.h"
#include "tests/porting/media/player/MediaPlayerTestSupport.h"
#include "tests/porting/system/NetworkTestSupport.h"

#include "platform/playbackip/PlaybackIp.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace playertest;

class NetworkPlayTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        char folder[] = "/tmp/quolt-player-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
        ASSERT_EQ(0, system(("mkdir -p '" + m_folder + "/www' && cp '" + filePath("mpeg2-mp2.ts") + "' '" + filePath("h264-aac.mp4") +
                             "' '" + m_folder + "/www/'").c_str()));
        ASSERT_TRUE(m_server.start("http_peer.py", {"--root", m_folder + "/www", "--log", m_folder + "/requests.log"}));
    }
    void TearDown() override {
        PlayerTest::TearDown();
        m_server.stop();
        zaz_media_player_set_ca_file(nullptr);
        EXPECT_EQ(0, system(("rm -rf '" + m_folder + "'").c_str()));
    }

    std::string url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(m_server.port()) + "/" + name; }
    std::string log() const {
        std::ifstream in(m_folder + "/requests.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeWww(const std::string& name, const std::string& bytes) {
        std::ofstream out(m_folder + "/www/" + name, std::ios::binary);
        out << bytes;
    }

    // A transport stream of picture and sound in the served folder.
    void makeLongStream(const std::string& name, int seconds = 12) {
        std::string length = std::to_string(seconds);
        std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25:duration=" + length +
                              " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + length + " -c:v mpeg2video -b:v 800k -g 12 "
                              "-c:a mp2 -ac 2 -f mpegts -shortest -threads 1 '" + m_folder + "/www/" + name + "'";
        ASSERT_EQ(0, system(command.c_str()));
    }

    // Describes, selects and plays a stream; true once it shows its first output.
    bool playStream(const std::string& address) {
        ZAZ_MediaPlayerFileDetails* details = ZAZ_MediaPlayerGetFileDetails(m_player, address.c_str(), nullptr, 0);
        if (details == nullptr) return false;
        ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, 0);
        ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
        if (!ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr)) return false;
        return waitEvent(ZAZ_MP_EVENT_STARTED);
    }

    std::string m_folder;
    PeerProcess m_server;
};

TEST_F(NetworkPlayTest, TransportStreamAndMp4PlayOverHttp) {
    for (const char* name : {"mpeg2-mp2.ts", "h264-aac.mp4"}) {
        SCOPED_TRACE(name);
        PlayerEvents::instance().clear();
        ASSERT_TRUE(playStream(url(name)));
        EXPECT_EQ(ZAZ_MP_NET_SHOWING, m_player->networkState.load());
        uint32_t duration = 0;
        EXPECT_TRUE(ZAZ_MediaPlayerGetDuration(m_player, &duration));
        EXPECT_EQ(3u, duration);
        ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 1; }));
        EXPECT_TRUE(ZAZ_MediaPlayerSetPosition(m_player, 2));
        // The position asked for, not the first random-access point of an MP4 stream.
        PlaybackIp::Status status;
        ASSERT_EQ(0, zaz_mp_module().ip->getStatus(&status));
        EXPECT_GE(status.positionMs, 1900u);
        ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
        EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
        EXPECT_EQ(ZAZ_MP_NET_LOCAL, m_player->networkState.load());
    }
}

// A transport stream plays while it downloads; a seek beyond what has arrived fetches from the
// place sought with a Range request. The server holds the answer after its first third (8 s of
// 24) until the seek has been made, so the download cannot have reached the place sought. The
// seek goes to 18 s, well before the end: the position stops moving for the last pass of the
// buffer monitor, and the decoders of a loaded machine show pictures seconds behind the download.
TEST_F(NetworkPlayTest, ASeekBeyondTheDownloadSendsARangeRequest) {
    makeLongStream("long.ts", 24);
    uint64_t size = mediatest::readFile(m_folder + "/www/long.ts").size();
    ASSERT_TRUE(playStream(url("hold/" + std::to_string(size / 3 / 188 * 188) + "/long.ts")));
    uint32_t duration = 0;
    EXPECT_TRUE(ZAZ_MediaPlayerGetDuration(m_player, &duration));
    EXPECT_NEAR(24, static_cast<int>(duration), 1);
    EXPECT_EQ(std::string::npos, log().find("\"range\": \"bytes="));
    ASSERT_TRUE(ZAZ_MediaPlayerSetPosition(m_player, 18));
    writeWww("long.ts.release", "");
    std::string requests = log();
    size_t range = requests.find("\"range\": \"bytes=");
    ASSERT_NE(std::string::npos, range) << requests;
    // The range starts about three quarters into the file (17 s of 24).
    uint64_t from = std::strtoull(requests.c_str() + range + 16, nullptr, 10);
    EXPECT_GT(from, size / 2);
    EXPECT_LT(from, size * 9 / 10);
    EXPECT_EQ(0u, from % 188);
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 19; }, 60000));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// The buffer monitor: a server that stops sending for a while makes the pictures stop (event 9,
// buffering); the buffering state ends (event 10) once the server sends again or the buffering
// timers run out. The server holds its answer after 300000 bytes until the test has seen event 9.
TEST_F(NetworkPlayTest, AServerThatStallsAndResumesGivesBufferingThenBufferingOver) {
    makeLongStream("long.ts");
    // 1 s: a monitor period of 100 ms.
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_BUFFERING, reinterpret_cast<const void*>(1));
    ASSERT_TRUE(playStream(url("hold/300000/long.ts")));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_BUFFERING));
    writeWww("long.ts.release", "");
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_BUFFERING_OVER));
    std::vector<int> events = PlayerEvents::instance().all();
    auto nine = std::find(events.begin(), events.end(), ZAZ_MP_EVENT_BUFFERING);
    auto ten = std::find(events.begin(), events.end(), ZAZ_MP_EVENT_BUFFERING_OVER);
    EXPECT_LT(nine - events.begin(), ten - events.begin());
    // Playing goes on past what had arrived before the stall.
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 5; }, 60000));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// A stream whose connection ends 10 s and more before its duration is opened again and played on
// from where it stopped: event 0 again, and no end of stream.
TEST_F(NetworkPlayTest, AStreamThatEndsEarlyIsRestartedWhereItStopped) {
    makeLongStream("long.ts", 20);
    uint64_t size = mediatest::readFile(m_folder + "/www/long.ts").size();
    ASSERT_TRUE(playStream(url("cutonce/" + std::to_string(size / 5) + "/long.ts")));
    ASSERT_TRUE(testsupport::waitFor(
        [] {
            std::vector<int> events = PlayerEvents::instance().all();
            return std::count(events.begin(), events.end(), ZAZ_MP_EVENT_STARTED) >= 2;
        },
        60000));
    EXPECT_FALSE(PlayerEvents::instance().has(ZAZ_MP_EVENT_END));
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 6; }, 60000));
    std::string requests = log();
    size_t first = requests.find("cutonce");
    ASSERT_NE(std::string::npos, first);
    EXPECT_NE(std::string::npos, requests.find("cutonce", first + 1)) << requests;
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// Pre-charging fills the buffer to parameter 3 seconds; 0 switches it off.
TEST_F(NetworkPlayTest, PrechargeFillsTheBufferToTheSecondsAsked) {
    makeLongStream("long.ts");
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_BUFFERING, reinterpret_cast<const void*>(0));
    ASSERT_TRUE(playStream(url("paced/150000/long.ts")));
    EXPECT_EQ(0, zaz_mp_net_precharge(m_player));
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_BUFFERING, reinterpret_cast<const void*>(3));
    EXPECT_EQ(0, zaz_mp_net_precharge(m_player));
    PlaybackIp::Status status;
    ASSERT_EQ(0, zaz_mp_module().ip->getStatus(&status));
    EXPECT_TRUE(status.bufferedMs >= 3000 || status.serverClosed) << status.bufferedMs;
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// A second sound track chosen while a network stream plays: the sound restarts on it and playing
// goes on at the same position. The stream lasts 20 s, so that it still plays when the switch
// comes however long a loaded machine takes to get there.
TEST_F(NetworkPlayTest, AnAudioSwitchDuringNetworkPlayGoesOnAtTheSamePosition) {
    std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25:duration=20 "
                          "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 -f lavfi -i sine=frequency=880:sample_rate=48000:duration=20 "
                          "-map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -ac 2 -shortest -threads 1 '" +
                          m_folder + "/www/two-audio.mp4'";
    ASSERT_EQ(0, system(command.c_str()));
    std::string address = url("two-audio.mp4");
    ASSERT_TRUE(playStream(address));
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 1; }));
    uint32_t before = ZAZ_MediaPlayerGetPosition(m_player);
    ASSERT_TRUE(ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 1));
    EXPECT_EQ(1u, zaz_mp_module().activeAudio.load());
    AudioDecoder::Status status;
    ASSERT_TRUE(testsupport::waitFor([&] {
        get_audio_decode_handle(0)->getStatus(&status);
        return status.started && status.framesDecoded > 0;
    }));
    EXPECT_EQ(m_player->audio[1].pid, get_audio_decode_handle(0)->startSettings().pidChannel->pid());
    EXPECT_GE(get_playback_handle()->status().positionMs + 500, before * 1000ull);
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

TEST_F(NetworkPlayTest, UserAgentAndExtraHeadersArriveAsSet) {
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_USER_AGENT, "QuoltTest Agent/1");
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_EXTRA_HEADERS, "X-Quolt-Extra: seven\r\n");
    ASSERT_NE(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, url("mpeg2-mp2.ts").c_str(), nullptr, 0));
    EXPECT_NE(std::string::npos, log().find("\"agent\": \"QuoltTest Agent/1\"")) << log();
    EXPECT_NE(std::string::npos, log().find("\"extra\": \"seven\"")) << log();
}

TEST_F(NetworkPlayTest, RefusedConnectionsAndMissingContentGiveTheirErrors) {
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, url("missing.ts").c_str(), nullptr, 0));
    EXPECT_EQ(5u, ZAZ_MediaPlayerGetError(m_player));
    PeerProcess gone;
    ASSERT_TRUE(gone.start("http_peer.py", {"--root", m_folder, "--log", m_folder + "/gone.log"}));
    std::string address = "http://127.0.0.1:" + std::to_string(gone.port()) + "/mpeg2-mp2.ts";
    gone.stop();
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, address.c_str(), nullptr, 0));
    EXPECT_EQ(2u, ZAZ_MediaPlayerGetError(m_player));
    // A good stream afterwards clears the error.
    EXPECT_NE(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, url("mpeg2-mp2.ts").c_str(), nullptr, 0));
    EXPECT_EQ(0u, ZAZ_MediaPlayerGetError(m_player));
}

TEST_F(NetworkPlayTest, GarbageAndBrokenPlaylistsFailWithAnErrorCode) {
    std::string garbage(20000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    writeWww("garbage.ts", garbage);
    writeWww("empty.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-ENDLIST\n");
    writeWww("notalist.m3u8", "hello\nworld.ts\n");
    writeWww("badsegments.m3u8", "#EXTM3U\n#EXTINF:1,\nftp://127.0.0.1/x.ts\n#EXTINF:1,\nmissing.ts\n#EXT-X-ENDLIST\n");
    writeWww("selfmaster.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nselfmaster.m3u8\n");
    writeWww("cutlist.m3u8", "#EXTM3U\n#EXTINF:1,\npart0");
    writeWww("garbagesegment.m3u8", "#EXTM3U\n#EXTINF:1,\ngarbage.ts\n#EXT-X-ENDLIST\n");
    std::vector<uint8_t> mp4 = mediatest::readFile(filePath("h264-aac.mp4"));
    writeWww("cut.mp4", std::string(mp4.begin(), mp4.begin() + static_cast<std::ptrdiff_t>(mp4.size() / 4)));
    std::vector<uint8_t> ts = mediatest::readFile(filePath("mpeg2-mp2.ts"));
    writeWww("cut.ts", std::string(ts.begin(), ts.begin() + 1000));
    for (const char* name : {"garbage.ts", "empty.m3u8", "notalist.m3u8", "badsegments.m3u8", "cut.mp4", "cut.ts", "selfmaster.m3u8",
                             "cutlist.m3u8", "garbagesegment.m3u8", "garbage/answer.ts"}) {
        SCOPED_TRACE(name);
        ZAZ_MediaPlayerFileDetails* details = ZAZ_MediaPlayerGetFileDetails(m_player, url(name).c_str(), nullptr, 0);
        if (details == nullptr) {
            EXPECT_NE(0u, ZAZ_MediaPlayerGetError(m_player));
        } else if (ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr)) {
            ZAZ_MediaPlayerStop(m_player);
        }
    }
}

TEST_F(NetworkPlayTest, AnHlsPlaylistPlaysAcrossItsSegments) {
    std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + filePath("mpeg2-mp2.ts") +
                          "' -c copy -f hls -hls_time 1 -hls_list_size 0 -hls_segment_filename '" + m_folder +
                          "/www/part%02d.ts' '" + m_folder + "/www/list.m3u8'";
    ASSERT_EQ(0, system(command.c_str()));
    // The playlist's own port is used (the peer listens on a free port).
    ASSERT_TRUE(playStream(url("list.m3u8")));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
    EXPECT_GE(ZAZ_MediaPlayerGetPosition(m_player), 2u);
    std::string requests = log();
    EXPECT_NE(std::string::npos, requests.find("/part00.ts"));
    EXPECT_NE(std::string::npos, requests.find("/part01.ts"));
    EXPECT_NE(std::string::npos, requests.find("/part02.ts"));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// An MP3 item named by its DLNA protocol information is not probed: it plays from the whole
// answer, not from the head the open waited for.
TEST_F(NetworkPlayTest, AnMp3DlnaItemPlaysFromTheWholeAnswer) {
    std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 "
                          "-c:a libmp3lame -b:a 128k '" + m_folder + "/www/long.mp3'";
    ASSERT_EQ(0, system(command.c_str()));
    uint64_t size = mediatest::readFile(m_folder + "/www/long.mp3").size();
    ASSERT_GT(size, static_cast<uint64_t>(PlaybackIp::HEAD_BYTES));
    std::string address = url("long.mp3");
    ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_DLNA_PROTOCOL, "http-get:*:audio/mpeg:DLNA.ORG_PN=MP3;DLNA.ORG_OP=01");
    ZAZ_MediaPlayerSetDLNATotalPlaybackTime(m_player, 20);
    ASSERT_TRUE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(size, zaz_mp_module().ip->data().size());
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_STARTED));
    // Without video no buffer monitor runs: the first output has unmuted the sound.
    EXPECT_FALSE(m_player->muted.load());
    uint32_t duration = 0;
    EXPECT_TRUE(ZAZ_MediaPlayerGetDuration(m_player, &duration));
    EXPECT_EQ(20u, duration);
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// The kind of item the protocol information named ends with the player's close: a transport
// stream described after the player was opened again is probed for its picture and sound.
TEST_F(NetworkPlayTest, AStreamAfterAnMp3ItemIsProbedAgain) {
    std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
                          "-c:a libmp3lame -b:a 128k '" + m_folder + "/www/short.mp3'";
    ASSERT_EQ(0, system(command.c_str()));
    std::string address = url("short.mp3");
    ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_DLNA_PROTOCOL, "http-get:*:audio/mpeg:DLNA.ORG_PN=MP3;DLNA.ORG_OP=01");
    ASSERT_TRUE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
    ZAZ_MediaPlayerClose(m_player);
    m_player = ZAZ_MediaPlayerOpen();
    ASSERT_NE(nullptr, m_player);

    ASSERT_NE(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, url("mpeg2-mp2.ts").c_str(), nullptr, 0));
    ASSERT_EQ(1, m_player->videoCount);
    ASSERT_EQ(1, m_player->audioCount);
    EXPECT_NE(m_player->video[0].pid, m_player->audio[0].pid);
    EXPECT_EQ(unsigned(MEDIA_AUDIO_MPEG), m_player->audio[0].codec);
}

// A DLNA server's stream whose position comes out 0 (the first picture just on display) is placed
// by the decoders' own timestamps, and from then on stays with them: a stream that starts 30 s
// into its timeline shows 30 s and more. The chip's clock is stopped, so that the first picture
// stays the one presented while the test asks.
TEST_F(NetworkPlayTest, ADlnaPositionOfZeroComesFromTheDecodersTimestamps) {
    std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25:duration=4 "
                          "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=4 -c:v mpeg2video -b:v 800k -g 12 -c:a mp2 -ac 2 "
                          "-output_ts_offset 30 -f mpegts -shortest -threads 1 '" + m_folder + "/www/offset.ts'";
    ASSERT_EQ(0, system(command.c_str()));
    mediatest::ManualClock clock;
    std::string address = url("offset.ts");
    ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, 0);
    ZAZ_MediaPlayerSelectStream(m_player, address.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_DLNA_PROTOCOL, "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS_SD_EU_ISO;DLNA.ORG_OP=01");
    ASSERT_TRUE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    ASSERT_TRUE(m_player->dlnaPlayback);
    // One display refresh at a time until the first picture is presented, then a wait for the
    // player's report of it: refreshes while the report is on its way would move the clock on
    // without bound on a loaded machine.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            if (PlayerEvents::instance().has(ZAZ_MP_EVENT_STARTED)) return true;
            VideoDecoder::Status video;
            get_video_decode_handle()->getStatus(&video);
            if (video.picturesDecoded == 0) clock.advance(ChipClock::TICKS_PER_SECOND / 50);
            return false;
        },
        30000));
    // Refreshes until the first picture is on display, well within the first second.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            VideoDecoder::Status video;
            get_video_decode_handle()->getStatus(&video);
            if (video.ptsValid) return true;
            clock.advance(ChipClock::TICKS_PER_SECOND / 50);
            return false;
        },
        30000));
    EXPECT_GE(ZAZ_MediaPlayerGetPosition(m_player), 30u);
    EXPECT_TRUE(m_player->dlnaDecoderPosition);
    // A second on: still the decoders' timeline.
    for (int i = 0; i < 50; ++i) clock.advance(ChipClock::TICKS_PER_SECOND / 50);
    EXPECT_GE(ZAZ_MediaPlayerGetPosition(m_player), 30u);
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
}

// A live playlist (no end mark): played through playpump 0 as it arrives, read again for new
// segments, and ended once it brings none.
TEST_F(NetworkPlayTest, ALivePlaylistPlaysThroughThePlaypump) {
    std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + filePath("mpeg2-mp2.ts") +
                          "' -c copy -f hls -hls_time 1 -hls_list_size 0 -hls_flags omit_endlist -hls_segment_filename '" + m_folder +
                          "/www/live%02d.ts' '" + m_folder + "/www/live.m3u8'";
    ASSERT_EQ(0, system(command.c_str()));
    ASSERT_TRUE(playStream(url("live.m3u8")));
    EXPECT_TRUE(m_player->live);
    EXPECT_TRUE(m_player->fedByPlaypump);
    EXPECT_TRUE(get_playpump_handle(0)->isStarted());
    ASSERT_TRUE(testsupport::waitFor([this] { return ZAZ_MediaPlayerGetPosition(m_player) >= 2; }));
    ASSERT_TRUE(waitEvent(ZAZ_MP_EVENT_END));
    std::string requests = log();
    size_t first = requests.find("/live.m3u8");
    ASSERT_NE(std::string::npos, first);
    EXPECT_NE(std::string::npos, requests.find("/live.m3u8", first + 1)) << requests;
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
    EXPECT_FALSE(m_player->fedByPlaypump);
    EXPECT_FALSE(get_playpump_handle(0)->isStarted());
}

// HTTPS: verified against the configured CA file; without it, or against another CA, the open
// fails with error 2.
TEST_F(NetworkPlayTest, HttpsPlaysWithTheTestCaAndFailsWithoutIt) {
    // The CA file is a box path: the files lie in the root folder.
    const char* rootVariable = getenv("QUOLT_ROOT");
    std::string root = rootVariable != nullptr ? rootVariable : "";
    std::string cert = root + "/quolt-ca.pem", key = m_folder + "/key.pem", other = root + "/quolt-other.pem";
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 ";
    ASSERT_EQ(0, system((make + "-keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1").c_str()));
    ASSERT_EQ(0, system((make + "-keyout '" + m_folder + "/other-key.pem' -out '" + other + "' >/dev/null 2>&1").c_str()));
    ASSERT_EQ(0, system(("cp '" + cert + "' '" + m_folder + "/server.pem'").c_str()));
    PeerProcess secure;
    ASSERT_TRUE(secure.start("http_peer.py", {"--root", m_folder + "/www", "--log", m_folder + "/secure.log", "--cert",
                                              m_folder + "/server.pem", "--key", key}));
    std::string address = "https://127.0.0.1:" + std::to_string(secure.port()) + "/mpeg2-mp2.ts";

    zaz_media_player_set_ca_file("/quolt-none.pem");
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, address.c_str(), nullptr, 0));
    EXPECT_EQ(2u, ZAZ_MediaPlayerGetError(m_player));
    zaz_media_player_set_ca_file("/quolt-other.pem");
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, address.c_str(), nullptr, 0));
    EXPECT_EQ(2u, ZAZ_MediaPlayerGetError(m_player));
    // The certificate names 127.0.0.1, not localhost.
    zaz_media_player_set_ca_file("/quolt-ca.pem");
    std::string byName = "https://localhost:" + std::to_string(secure.port()) + "/mpeg2-mp2.ts";
    EXPECT_EQ(nullptr, ZAZ_MediaPlayerGetFileDetails(m_player, byName.c_str(), nullptr, 0));
    EXPECT_EQ(2u, ZAZ_MediaPlayerGetError(m_player));

    ASSERT_TRUE(playStream(address));
    EXPECT_TRUE(ZAZ_MediaPlayerStop(m_player));
    secure.stop();
}

TEST(MediaPlayerAddresses, PortsSchemesAndLengths) {
    ZazUrl u;
    ASSERT_TRUE(zaz_mp_parse_url("http://example.org:8080/a/b.ts", &u));
    EXPECT_EQ("example.org", u.host);
    EXPECT_EQ(8080u, u.port);
    EXPECT_EQ("/a/b.ts", u.path);
    // A playlist takes the port given in its address, its scheme's port without one.
    ASSERT_TRUE(zaz_mp_parse_url("https://example.org:8443/live/list.m3u8", &u));
    EXPECT_EQ(8443u, u.port);
    EXPECT_EQ("example.org", u.host);
    ASSERT_TRUE(zaz_mp_parse_url("https://example.org/live/list.m3u8", &u));
    EXPECT_EQ(443u, u.port);
    ASSERT_TRUE(zaz_mp_parse_url("http://example.org", &u));
    EXPECT_EQ(80u, u.port);
    EXPECT_EQ("/", u.path);
    ASSERT_TRUE(zaz_mp_parse_url("rtsp://example.org/x", &u));
    EXPECT_EQ(554u, u.port);
    EXPECT_FALSE(zaz_mp_parse_url("ftp://example.org/x.ts", &u));
    EXPECT_FALSE(zaz_mp_parse_url("http://example.org:99999/x.ts", &u));
    EXPECT_FALSE(zaz_mp_parse_url(("http://example.org/" + std::string(2040, 'a')).c_str(), &u));
    EXPECT_TRUE(zaz_mp_parse_url(("http://example.org/" + std::string(2000, 'a')).c_str(), &u));
    EXPECT_FALSE(zaz_mp_parse_url(("http://" + std::string(512, 'h') + "/x.ts").c_str(), &u));
    EXPECT_TRUE(zaz_mp_parse_url(("http://" + std::string(511, 'h') + "/x.ts").c_str(), &u));
}

class DlnaInfoTest : public PlayerTest {};

TEST_F(DlnaInfoTest, SeekFlagsAndLpcmFormatComeFromTheProtocolInformation) {
    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_DLNA_PROTOCOL, "http-get:*:video/mpeg:DLNA.ORG_PN=MPEG_TS;DLNA.ORG_OP=10;DLNA.ORG_CI=0");
    EXPECT_FALSE(ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr));
    bool timeSeek = false, byteSeek = true;
    EXPECT_EQ(1, ZAZ_MediaPlayerGetSeekMethods(m_player, &timeSeek, &byteSeek));
    EXPECT_TRUE(timeSeek);
    EXPECT_FALSE(byteSeek);

    ZAZ_SetMediaPlayerParam(m_player, ZAZ_MP_PARAM_DLNA_PROTOCOL, "http-get:*:audio/L16;rate=44100;channels=2:DLNA.ORG_PN=LPCM");
    ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE(m_player->lpcmItem);
    EXPECT_EQ(16u, m_player->lpcmBits);
    EXPECT_EQ(44100u, m_player->lpcmRate);
    EXPECT_EQ(2u, m_player->lpcmChannels);
    EXPECT_EQ(1, ZAZ_MediaPlayerGetSeekMethods(m_player, &timeSeek, &byteSeek));
    EXPECT_FALSE(timeSeek);
}

}  // namespace

namespace {

// The open of a playlist on the peer by the playback-IP library itself.
int openPlaylist(uint16_t port, const std::string& name) {
    PlaybackIp ip;
    PlaybackIp::OpenSettings settings = PlaybackIp::OpenSettings();
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.path = "/" + name;
    settings.timeoutSeconds = 30;
    int status = 0;
    int rc = ip.sessionOpen(settings, &status);
    ip.sessionClose();
    return rc;
}

// The most the process has held in memory since the last reset of the mark (kB).
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6));
    }
    return -1;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

// A master playlist's variant is fetched once and read from that copy; one that is a master
// playlist itself ends the open, whatever it would name.
TEST_F(NetworkPlayTest, AMasterPlaylistsVariantIsFetchedOnceAndNotNested) {
    ASSERT_EQ(0, system(("cp '" + filePath("mpeg2-mp2.ts") + "' '" + m_folder + "/www/seg.ts'").c_str()));
    writeWww("master.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nmedia.m3u8\n");
    writeWww("media.m3u8", "#EXTM3U\n#EXTINF:2.5,\nseg.ts\n#EXT-X-ENDLIST\n");
    writeWww("nest1.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nnest2.m3u8\n");
    writeWww("nest2.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nnest3.m3u8\n");
    writeWww("nest3.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nmedia.m3u8\n");
    EXPECT_EQ(PlaybackIp::RESULT_OK, openPlaylist(m_server.port(), "master.m3u8"));
    EXPECT_EQ(1u, occurrences(log(), "/media.m3u8")) << log();
    EXPECT_NE(PlaybackIp::RESULT_OK, openPlaylist(m_server.port(), "nest1.m3u8"));
    std::string requests = log();
    EXPECT_EQ(1u, occurrences(requests, "/nest2.m3u8")) << requests;
    EXPECT_EQ(0u, occurrences(requests, "/nest3.m3u8")) << requests;
}

// A playlist of 8 MiB is refused before it is read whole: the open's peak memory stays far below
// the playlist's size times the copies made of it. Under the thread sanitizer the resident size
// also holds the shadow of all the process touches, several times the memory itself.
#ifdef QUOLT_SANITIZE_THREAD
constexpr long kPlaylistPeakLimitKb = 64 * 1024;
#else
constexpr long kPlaylistPeakLimitKb = 24 * 1024;
#endif

TEST_F(NetworkPlayTest, AnOversizedPlaylistIsRefusedWithinBoundedMemory) {
    std::string big = "#EXTM3U\n";
    while (big.size() < (8u << 20)) big += "#EXTINF:1.0,\nhttp://127.0.0.1:1/segment-with-a-long-name-to-fill-the-list.ts\n";
    writeWww("big.m3u8", big);
    writeWww("bigmaster.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nbig.m3u8\n");
    big.clear();
    big.shrink_to_fit();
    for (const char* name : {"big.m3u8", "bigmaster.m3u8"}) {
        SCOPED_TRACE(name);
        // Writing 5 resets the peak mark of the process to what it holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        long before = peakResidentKb();
        ASSERT_GT(before, 0);
        EXPECT_EQ(PlaybackIp::RESULT_NO_RESOURCES, openPlaylist(m_server.port(), name));
        EXPECT_LT(peakResidentKb() - before, kPlaylistPeakLimitKb);
    }
}

TEST_F(NetworkPlayTest, SegmentDurationsOutOfRangeAreRefused) {
    ASSERT_EQ(0, system(("cp '" + filePath("mpeg2-mp2.ts") + "' '" + m_folder + "/www/seg.ts'").c_str()));
    struct Case {
        const char* duration;
        bool valid;
    } cases[] = {{"1e300", false}, {"-5", false}, {"nan", false}, {"inf", false}, {"86401", false},
                 {"2.5", true},    {"0", true},   {"", true},     {"86400", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        writeWww("durations.m3u8", std::string("#EXTM3U\n#EXTINF:") + c.duration + ",title\nseg.ts\n#EXT-X-ENDLIST\n");
        int rc = openPlaylist(m_server.port(), "durations.m3u8");
        if (c.valid) {
            EXPECT_EQ(PlaybackIp::RESULT_OK, rc);
        } else {
            EXPECT_EQ(PlaybackIp::RESULT_NOT_FOUND, rc);
        }
    }
}
