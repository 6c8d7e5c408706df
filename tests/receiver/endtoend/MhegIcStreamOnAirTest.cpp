// An interaction-channel stream under the UK HD profile in the running receiver. A transport
// stream made by ffmpeg is served by the interaction-channel tests' web server (Range and
// Content-Range honoured, every request logged); tests/mheg/engine/onair_icstream_apps.py encodes
// a carousel whose scene "/s/play.mhg" puts its stream's counter at packet 10 and runs it, one pass.
// Under the UK profile the stream is not made; once profile 6 is selected on the 1280x720 OSD the
// application starts again and the stream's player fetches from byte 1880: the server logs
// "Range: bytes=1880-", the player reports content available, started and the end of the
// stream, the stream stops and raises StreamStopped, and what the TS player wrote to its
// playpump (the simulated chip's capture) between flushes is the served file from byte 1880.
#include "tests/receiver/endtoend/MhegOnAir.h"

#include "tests/porting/system/NetworkTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace mhegicstreamonairtest {

class MhegIcStreamOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/www'").c_str()));
        // Two seconds of ffmpeg's test picture and tone, MPEG-2 video and MP2 audio.
        ASSERT_EQ(0, system(("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                             "sine=frequency=440 -t 2 -c:v mpeg2video -b:v 800k -c:a mp2 -b:a 128k -f mpegts '" +
                             root + "/www/clip.ts'")
                                .c_str()));
        ASSERT_TRUE(server.start("../../../mheg/host/peers/mheg_http_peer.py",
                                 {"--root", root + "/www", "--log", root + "/requests.log", "--lifetime", "600"}));
        url = "http://127.0.0.1:" + std::to_string(server.port()) + "/files/clip.ts";
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_icstream_apps.py", url));
        setenv("QUOLT_PLAYPUMP_CAPTURE", "/playpump.ts", 1);
    }
    void TearDown() override { unsetenv("QUOLT_PLAYPUMP_CAPTURE"); }

    std::string file(const std::string& name) const {
        std::ifstream in(root + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    PeerProcess server;
    std::string url;
};

TEST_F(MhegIcStreamOnAir, UnderTheHdProfileTheStreamIsFetchedFromItsCounterPositionAndPlayedThroughThePlaypump) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_action=4,mheg_application=3,mheg_stream=4,mheg_ics_player=4,mheg_ics_reader=4,mheg_media_player=4,ivra/diru/tsplayercontroller=4");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheCraftedScene(receiver, "DSM://s/play.mhg", " profile 0 uk_106_mheg_profile application DSM://a scene DSM://s/play.mhg "));

    const size_t selected = receiver.mark();
    const std::string answer = mhegonair::mhegProfile(receiver, 6);
    ASSERT_EQ(0u, answer.find("MHEG profile 6: selected, supported yes, reports 0 ")) << answer;
    const std::string scene = "hybrid://s/play.mhg";
    ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo " + scene + ": done (", 120, selected)) << receiver.seen().substr(selected);
    // The player's statuses in order: content available, started, end of stream; the one pass
    // over, the stream stops and its StreamStopped link fires.
    for (const char* status : {"player status 0 in state 1", "player status 1 in state 3", "player status 3 in state 4"})
        ASSERT_TRUE(receiver.waitFor(std::string("mheg_stream: stream 1: ") + status, 120, selected)) << receiver.seen().substr(selected);
    ASSERT_TRUE(receiver.waitFor("mheg_link: link " + scene + " 24 fires: event StreamStopped", 60, selected)) << receiver.seen().substr(selected);
    const std::string seen = receiver.seen();
    EXPECT_LT(seen.find("mheg_link: link " + scene + " 21 fires: event ContentAvailable", selected),
              seen.find("mheg_link: link " + scene + " 22 fires: event StreamPlaying", selected));

    // The request asked from packet 10 on.
    const std::string served = file("www/clip.ts");
    ASSERT_GT(served.size(), 1880u);
    ASSERT_EQ(0u, served.size() % 188);
    const std::string log = file("requests.log");
    EXPECT_NE(std::string::npos, log.find("\"Range\": \"bytes=1880-\"")) << log;
    // What the TS player handed its playpump begins with the file from byte 1880, in whole
    // packets. (What follows is not checked yet: the bytes fed while the player still looks for
    // the programme's map are not flushed before the pass it plays, so the playpump is handed the
    // stream more than once; that fault is open.)
    const std::string played = file("playpump.ts");
    const std::string fromStart = served.substr(1880);
    EXPECT_EQ(0u, played.size() % 188);
    ASSERT_GE(played.size(), fromStart.size());
    EXPECT_TRUE(played.compare(0, fromStart.size(), fromStart) == 0) << "the playpump's first " << fromStart.size()
                                                                     << " bytes are not the file from byte 1880";
}

// The same stream with its video (PID 0x100) scrambled as an interaction-channel server does
// (AES-128 CTR under the even key, tests/slx/av/peers/scramble_ts.py), served with its keys in an
// "X-Keys: " header. With those keys the simulated chip's video decoder finds the PES headers of
// PID 0x100 (its log names the first); with another even key it finds none, and nothing says the
// PID is scrambled without a key (a key slot does descramble it, with the wrong key); served
// without keys, the PID stays scrambled and the decoder says so.
class MhegKeyedIcStreamOnAir : public MhegIcStreamOnAir {
protected:
    static constexpr const char* kIv = "000102030405060708090a0b0c0d0e0f";
    static constexpr const char* kOdd = "101112131415161718191a1b1c1d1e1f";
    static constexpr const char* kEven = "202122232425262728292a2b2c2d2e2f";

    // The scrambled clip on air under keys whose even key is `even` (base64 of 16 bytes); with
    // none, served without keys.
    void keyedOnAir(const std::string& even) {
        const std::string source = QUOLT_SOURCE_DIR;
        ASSERT_EQ(0, system(("python3 '" + source + "/tests/slx/av/peers/scramble_ts.py' '" + root + "/www/clip.ts' '" + root +
                             "/www/scrambled.ts' 0x100 " + kEven + " " + kIv + " 2")
                                .c_str()));
        // The IV, the odd key and the even key of PID 256.
        const std::string keys = "256:AAECAwQFBgcICQoLDA0ODw==:EBESExQVFhcYGRobHB0eHw==:" + even;
        url = "http://127.0.0.1:" + std::to_string(server.port()) + (even.empty() ? "/files/scrambled.ts" : "/keyed/scrambled.ts?xk=" + keys);
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_icstream_apps.py", url));
    }

    // Plays the stream under profile 6 to its StreamStopped; what the receiver said since the
    // profile's selection.
    std::string playToTheEnd() {
        receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_stream=4,chip/videodecodeengine=3");
        ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
        EXPECT_TRUE(receiver.started());
        if (!receiver.started()) return std::string();
        ReceiverOutputOnFailure dump{receiver};
        bootInTheCraftedScene(receiver, "DSM://s/play.mhg", " profile 0 uk_106_mheg_profile application DSM://a scene DSM://s/play.mhg ");
        if (::testing::Test::HasFatalFailure()) return std::string();
        const size_t selected = receiver.mark();
        const std::string answer = mhegonair::mhegProfile(receiver, 6);
        EXPECT_EQ(0u, answer.find("MHEG profile 6: selected, supported yes, reports 0 ")) << answer;
        const std::string scene = "hybrid://s/play.mhg";
        EXPECT_TRUE(receiver.waitFor("mheg_stream: stream 1: player status 1 in state 3", 120, selected)) << receiver.seen().substr(selected);
        EXPECT_TRUE(receiver.waitFor("mheg_link: link " + scene + " 24 fires: event StreamStopped", 120, selected))
            << receiver.seen().substr(selected);
        return receiver.seen().substr(selected);
    }
};

TEST_F(MhegKeyedIcStreamOnAir, WithItsKeysTheDecoderFindsThePesHeadersOfTheScrambledVideo) {
    ASSERT_NO_FATAL_FAILURE(keyedOnAir("ICEiIyQlJicoKSorLC0uLw=="));
    const std::string seen = playToTheEnd();
    EXPECT_NE(std::string::npos, seen.find("chip/videodecodeengine: PID 0x0100: PES headers found")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("PID 0x0100 is scrambled without a key")) << seen;
    const std::string log = file("requests.log");
    EXPECT_NE(std::string::npos, log.find("/keyed/scrambled.ts")) << log;
}

TEST_F(MhegKeyedIcStreamOnAir, WithAnotherEvenKeyTheDecoderFindsNoPesHeader) {
    ASSERT_NO_FATAL_FAILURE(keyedOnAir("EBESExQVFhcYGRobHB0eHw=="));
    const std::string seen = playToTheEnd();
    ASSERT_NE(std::string::npos, seen.find("StreamStopped")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("PID 0x0100: PES headers found")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("PID 0x0100 is scrambled without a key")) << seen;
}

TEST_F(MhegKeyedIcStreamOnAir, WithoutKeysTheScrambledVideoStaysScrambled) {
    ASSERT_NO_FATAL_FAILURE(keyedOnAir(""));
    const std::string seen = playToTheEnd();
    ASSERT_NE(std::string::npos, seen.find("StreamStopped")) << seen;
    EXPECT_NE(std::string::npos, seen.find("chip/videodecodeengine: PID 0x0100 is scrambled without a key")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("PID 0x0100: PES headers found")) << seen;
}

}  // namespace mhegicstreamonairtest
