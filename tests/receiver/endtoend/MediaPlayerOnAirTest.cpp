// The control API's media player in the running receiver (the test UI's "ui mp_..." commands) on
// films made by ffmpeg (tools/make-media-player-test-files.sh) on a USB stick plugged with
// quolt-usb: the details name the duration and streams of the .probe file; playing takes the main
// decoders onto the media player and publishes "started", then "end of stream" when the film ends;
// from the ninth end of stream in a row the control task stops the player; a subtitle file beside
// the film shows its cue; a transport stream served over HTTP by the python web peer plays.
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace mediaplayeronairtest {

void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

class MediaPlayerOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        films = mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files");
        ASSERT_FALSE(films.empty());
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
    }

    // Types "ui <what>"; true when the test UI reports it done.
    static bool ui(ReceiverProcess& receiver, const std::string& what) {
        size_t from = receiver.mark();
        receiver.type("ui " + what + "\n");
        if (!receiver.waitFor("test ui: " + what + ": ", 120, from)) return false;
        return receiver.seen().find("test ui: " + what + ": done\n", from) != std::string::npos ||
               receiver.waitFor("test ui: " + what + ": done\n", 5, from);
    }
    static std::string state(ReceiverProcess& receiver) {
        size_t from = receiver.mark();
        if (!ui(receiver, "mp_state")) return "<no answer>";
        size_t at = receiver.seen().find("test ui: mp playing ", from);
        if (at == std::string::npos) return "<no state>";
        at += 20;
        return receiver.seen().substr(at, receiver.seen().find('\n', at) - at);
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // The receiver's event log (a removable-device listener) speaks.
    receiverroot::TraceLevels levels{"receiver/events=3"};
    std::string films;
    std::string root;
};

TEST_F(MediaPlayerOnAir, FilmsFromTheStickPlayThroughTheControlApi) {
    run("mkdir -p '" + root + "/stick/films' && cp '" + films + "/h264-aac.mp4' '" + films + "/mpeg2-mp2.ts' '" + root + "/stick/films/'");
    std::ofstream(root + "/stick/films/h264-aac.srt") << "1\n00:00:00,600 --> 00:00:01,500\nA <i>subtitle</i>\n\n";

    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
    ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 60, 0));

    size_t from = receiver.mark();
    int plugged = receiverroot::plugStick(receiver, root, root + "/stick");
    ASSERT_GE(plugged, 0) << receiver.seen().substr(from);
    std::string drive = std::to_string(plugged);
    std::string film = drive + ",a:/films/h264-aac.mp4";

    // Before playing, the decoders take no media player.
    ASSERT_TRUE(ui(receiver, "mp_request"));
    std::string idle = state(receiver);
    EXPECT_EQ(0u, idle.find("no, ")) << idle;
    EXPECT_EQ(std::string::npos, idle.find("source 7")) << idle;

    // The details are those ffprobe reads.
    from = receiver.mark();
    ASSERT_TRUE(ui(receiver, "mp_details " + film));
    mediatest::Probe probe(films + "/h264-aac.mp4");
    std::string seen = receiver.seen().substr(from);
    size_t details = seen.find("test ui: mp details ");
    ASSERT_NE(std::string::npos, details) << seen;
    unsigned duration = 0, streams = 0;
    ASSERT_EQ(2, std::sscanf(seen.c_str() + details, "test ui: mp details %u %u", &duration, &streams));
    ASSERT_TRUE(probe.loaded());
    EXPECT_NEAR(std::stod(probe.format("duration")), double(duration), 1.0);
    EXPECT_EQ(std::stoul(probe.format("nb_streams")), streams);
    for (unsigned i = 0; i < streams; ++i) {
        std::string type = probe.text(i, "codec_type");
        int expected = type == "video" ? 0 : type == "audio" ? 1 : -1;
        EXPECT_NE(std::string::npos, seen.find("test ui: mp stream " + std::to_string(i) + " " + std::to_string(expected) + "\n")) << i << seen;
    }

    // Played with its subtitle file: the decoders go to the media player, "started" then the cue
    // and "end of stream" are published, in that order.
    from = receiver.mark();
    ASSERT_TRUE(ui(receiver, "mp_select 0 0 " + film));
    ASSERT_TRUE(ui(receiver, "mp_select 1 0 " + film));
    ASSERT_TRUE(ui(receiver, "mp_select 4 0 " + drive + ",a:/films/h264-aac.srt"));
    ASSERT_TRUE(ui(receiver, "mp_play"));
    EXPECT_EQ("yes, video source 7, audio source 7", state(receiver));
    ASSERT_TRUE(receiver.waitFor("test ui: mp status 1\n", 120, from)) << receiver.seen().substr(from);
    seen = receiver.seen().substr(from);
    size_t started = seen.find("test ui: mp status 0\n"), cue = seen.find("test ui: mp subtitle A subtitle\n"),
           ended = seen.find("test ui: mp status 1\n");
    EXPECT_NE(std::string::npos, started) << seen;
    EXPECT_NE(std::string::npos, cue) << seen;
    EXPECT_LT(started, cue);
    EXPECT_LT(cue, ended);
    ASSERT_TRUE(ui(receiver, "mp_stop"));
    EXPECT_EQ(0u, state(receiver).find("no, "));

    // A transport stream found by its name on any stick; eight ends of stream in a row leave it
    // playing, the ninth has the control task stop it.
    ASSERT_TRUE(ui(receiver, "mp_select 0 0 usb://films/mpeg2-mp2.ts"));
    ASSERT_TRUE(ui(receiver, "mp_select 1 0 usb://films/mpeg2-mp2.ts"));
    ASSERT_TRUE(ui(receiver, "mp_select 4 -1 usb://films/mpeg2-mp2.ts"));
    from = receiver.mark();
    ASSERT_TRUE(ui(receiver, "mp_play"));
    ASSERT_TRUE(receiver.waitFor("test ui: mp status 0\n", 120, from)) << receiver.seen().substr(from);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(ui(receiver, "mp_end"));
    EXPECT_EQ(0u, state(receiver).find("yes, ")) << "eight ends leave it playing";
    ASSERT_TRUE(ui(receiver, "mp_end"));
    bool stopped = false;
    for (int round = 0; round < 120 && !stopped; ++round) {
        stopped = state(receiver).find("no, ") == 0;
        if (!stopped) usleep(500 * 1000);
    }
    EXPECT_TRUE(stopped) << state(receiver);
    EXPECT_GE(count(receiver.seen().substr(from), "test ui: mp status 1\n"), 9u);

    // Over HTTP from the web peer on the loopback interface.
    std::string www = root + "/www";
    run("mkdir -p '" + www + "' && cp '" + films + "/mpeg2-mp2.ts' '" + www + "/'");
    PeerProcess server;
    ASSERT_TRUE(server.start("http_peer.py", {"--root", www, "--log", root + "/requests.log"}));
    std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/mpeg2-mp2.ts";
    ASSERT_TRUE(ui(receiver, "mp_details " + url));
    ASSERT_TRUE(ui(receiver, "mp_select 0 0 " + url));
    ASSERT_TRUE(ui(receiver, "mp_select 1 0 " + url));
    from = receiver.mark();
    ASSERT_TRUE(ui(receiver, "mp_play"));
    EXPECT_TRUE(receiver.waitFor("test ui: mp status 0\n", 120, from)) << receiver.seen().substr(from);
    EXPECT_EQ("yes, video source 7, audio source 7", state(receiver));
    ASSERT_TRUE(ui(receiver, "mp_stop"));
    EXPECT_EQ(0u, state(receiver).find("no, "));
    server.stop();
    ASSERT_TRUE(ui(receiver, "mp_release"));
}

}  // namespace mediaplayeronairtest
