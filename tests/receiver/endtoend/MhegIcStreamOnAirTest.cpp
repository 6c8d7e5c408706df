// An interaction-channel stream under the UK HD profile in the running receiver. A transport
// stream made by ffmpeg is served by the interaction-channel tests' web server (Range and
// Content-Range honoured, every request logged); tests/mheg/engine/onair_icstream_apps.py encodes
// a carousel whose scene puts its stream's counter at packet 10 and runs it. Under the UK profile
// the stream is not made; once profile 6 is selected on the 1280x720 OSD the application starts
// again and the stream's player fetches from byte 1880.
//   - "/s/play.mhg", one pass: the server logs "Range: bytes=1880-", the player reports content
//     available, started and the end of the stream, the stream stops and raises StreamStopped.
//   - "/s/loop.mhg", two passes (looping 2) with a counter trigger on each and, once, a move of
//     the counter before what the ring holds: the server logs the fetches from byte 1880, from
//     packet 5 (byte 940) and, for the second pass, from byte 0.
// What the TS player wrote to its playpump (the simulated chip's capture, with its flushes) is,
// piece by piece between flushes, the served file from each place it was played from, and
// ffprobe reads it as the served programme with the components the TS player controller plays.
#include "tests/receiver/endtoend/MhegOnAir.h"

#include "tests/porting/system/NetworkTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <thread>
#include <chrono>
#include <sstream>
#include <vector>

namespace mhegicstreamonairtest {

const char* const kTraces = "mheg_scene=3,mheg_link=3,mheg_action=4,mheg_application=3,mheg_stream=4,mheg_ics_player=4,mheg_ics_reader=4,"
                            "mheg_media_player=4,ivra/diru/tsplayercontroller=4";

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

    // The carousel of one of the encoder's other variants ("loop", "watch") in place of the
    // first, its stream at `stream` (the clip's address when empty).
    void putTheVariantOnAir(const std::string& variant, const std::string& stream = std::string()) {
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_icstream_apps.py", (stream.empty() ? url : stream) + "' '" + variant));
    }

    // Whether the server's log comes to hold `what` after its first `from` bytes, within a
    // time-out, on a line whose "sent" is at least `leastSent` when that is given; where it
    // begins in the log (npos when it never came).
    size_t waitForTheLog(const std::string& what, size_t from, int seconds, unsigned long long leastSent = 0) const {
        for (int slice = 0; slice < seconds * 20; ++slice) {
            const std::string log = file("requests.log");
            for (size_t at = log.find(what, from); at != std::string::npos; at = log.find(what, at + what.size())) {
                if (leastSent == 0) return at;
                const size_t sent = log.find("\"sent\": ", at);
                const size_t end = log.find('\n', at);
                if (sent != std::string::npos && sent < end && std::strtoull(log.c_str() + sent + 8, nullptr, 10) >= leastSent) return at;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::string::npos;
    }

    std::string file(const std::string& name) const {
        std::ifstream in(root + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Boots in "/s/<scene>" under the UK profile, selects profile 6 and waits until the
    // application's scene has come again under "hybrid:"; the mark from the selection on.
    size_t playUnderTheHdProfile(ReceiverProcess& receiver, const std::string& scene) {
        bootInTheCraftedScene(receiver, "DSM://s/" + scene, " profile 0 uk_106_mheg_profile application DSM://a scene DSM://s/" + scene + " ");
        if (::testing::Test::HasFatalFailure()) return 0;
        const size_t selected = receiver.mark();
        const std::string answer = mhegonair::mhegProfile(receiver, 6);
        EXPECT_EQ(0u, answer.find("MHEG profile 6: selected, supported yes, reports 0 ")) << answer;
        EXPECT_TRUE(receiver.waitFor("mheg_scene: TransitionTo hybrid://s/" + scene + ": done (", 120, selected))
            << receiver.seen().substr(selected);
        return selected;
    }

    // Starts the receiver with the traces, boots in "/s/<scene>" under the UK profile, selects
    // profile 6 and, once the scene has come again, runs the steps with the receiver, the mark
    // of the selection and the scene's name under "hybrid:".
    void underTheHdProfile(const std::string& scene, const std::function<void(ReceiverProcess&, size_t, const std::string&)>& steps) {
        receiverroot::TraceLevels levels(kTraces);
        ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
        ASSERT_TRUE(receiver.started());
        ReceiverOutputOnFailure dump{receiver};
        const size_t selected = playUnderTheHdProfile(receiver, scene);
        ASSERT_FALSE(HasFailure());
        steps(receiver, selected, "hybrid://s/" + scene);
    }

    // What the TS player handed its playpump between flushes, empty pieces left out.
    std::vector<std::string> playedPieces() const {
        const std::string played = file("playpump.ts");
        std::istringstream marks(file("playpump.ts.flushes"));
        std::vector<std::string> pieces;
        size_t from = 0;
        unsigned long long at = 0;
        while (marks >> at) {
            if (at > from && at <= played.size()) pieces.push_back(played.substr(from, at - from));
            if (at > from) from = at;
        }
        if (from < played.size()) pieces.push_back(played.substr(from));
        return pieces;
    }

    // The last pieces are the served file from each place (a byte offset) in turn, whole, in
    // whole packets. Every piece before them is the file's beginning from `start`: what was fed
    // while the TS player looked for the programme's map, flushed at the positioning (again
    // when the map came only after the end of the data), or what a move right at the start cut
    // short.
    void expectPlayed(size_t start, const std::vector<size_t>& places) const {
        const std::string served = file("www/clip.ts");
        ASSERT_EQ(0u, served.size() % 188);
        std::vector<std::string> pieces = playedPieces();
        ASSERT_FALSE(places.empty());
        std::string sizes;
        for (const std::string& piece : pieces) sizes += " " + std::to_string(piece.size());
        auto beginsWith = [](const std::string& piece, const std::string& whole) {
            return piece.size() <= whole.size() && whole.compare(0, piece.size(), piece) == 0;
        };
        ASSERT_GE(pieces.size(), places.size()) << "pieces of" << sizes;
        size_t first = pieces.size() - places.size();
        for (size_t i = 0; i < first; ++i)
            EXPECT_TRUE(beginsWith(pieces[i], served.substr(start))) << "piece " << i << " of" << sizes << " is not the file's beginning from byte " << start;
        for (size_t i = 0; i < places.size(); ++i) {
            const std::string& piece = pieces[first + i];
            EXPECT_EQ(0u, piece.size() % 188) << "piece " << first + i;
            EXPECT_TRUE(piece == served.substr(places[i])) << "piece " << first + i << " of" << sizes << " is not the file from byte " << places[i];
        }
    }

    // ffprobe's programme and streams of a file (number, then codec, kind and PID of each).
    std::string probe(const std::string& path) const {
        std::string command = "ffprobe -v quiet -show_entries program=program_num:program_stream=codec_name,codec_type,id -of csv=p=0 '" +
                              path + "'";
        std::FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return std::string();
        std::string out;
        char chunk[256];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        pclose(pipe);
        std::string summary;
        for (char ch : out)
            if (ch != '\n' && ch != ' ') summary += ch;
        return summary;
    }

    // The last piece, as ffprobe reads it, is the served programme, and holds the video and the
    // audio the TS player controller chose (its trace).
    void expectTheControllersProgramme(ReceiverProcess& receiver, size_t from) {
        std::vector<std::string> pieces = playedPieces();
        ASSERT_FALSE(pieces.empty());
        std::ofstream(root + "/pass.ts", std::ios::binary) << pieces.back();
        const std::string served = probe(root + "/www/clip.ts");
        ASSERT_NE(std::string::npos, served.find("video,0x100")) << served;
        EXPECT_EQ(served, probe(root + "/pass.ts"));
        const std::string seen = receiver.seen().substr(from);
        std::smatch video, audio;
        ASSERT_TRUE(std::regex_search(seen, video, std::regex(R"(tsplayercontroller: video: PID (0x[0-9a-f]+))")));
        ASSERT_TRUE(std::regex_search(seen, audio, std::regex(R"(tsplayercontroller: audio: PID (0x[0-9a-f]+))")));
        EXPECT_NE(std::string::npos, served.find("video," + std::string(video[1]))) << served;
        EXPECT_NE(std::string::npos, served.find("audio," + std::string(audio[1]))) << served;
    }

    static size_t count(const std::string& text, const std::string& what, size_t from) {
        size_t n = 0;
        for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }

    PeerProcess server;
    std::string url;
};

TEST_F(MhegIcStreamOnAir, UnderTheHdProfileTheStreamIsFetchedFromItsCounterPositionAndPlayedThroughThePlaypump) {
    underTheHdProfile("play.mhg", [&](ReceiverProcess& receiver, size_t selected, const std::string& scene) {
        // The player's statuses in order: content available, started, end of stream; the one pass
        // over, the stream stops and its StreamStopped link fires.
        for (const char* status : {"player status 0 in state 1", "player status 1 in state 3", "player status 3 in state 4"})
            ASSERT_TRUE(receiver.waitFor(std::string("mheg_stream: stream 1: ") + status, 120, selected)) << receiver.seen().substr(selected);
        ASSERT_TRUE(receiver.waitFor("mheg_link: link " + scene + " 24 fires: event StreamStopped", 60, selected)) << receiver.seen().substr(selected);
        // The stop's flush is noted once the player has stopped.
        ASSERT_TRUE(receiver.waitFor("mheg_stream: stream 1: player status 2 in state 5", 60, selected));
        const std::string seen = receiver.seen();
        EXPECT_LT(seen.find("mheg_link: link " + scene + " 21 fires: event ContentAvailable", selected),
                  seen.find("mheg_link: link " + scene + " 22 fires: event StreamPlaying", selected));
        EXPECT_EQ(1u, count(seen, "mheg_stream: stream 1: player status 3 ", selected));

        // The request asked from packet 10 on; the playpump was handed the file from there once.
        const std::string log = file("requests.log");
        EXPECT_NE(std::string::npos, log.find("\"Range\": \"bytes=1880-\"")) << log;
        ASSERT_NO_FATAL_FAILURE(expectPlayed(1880, {1880}));
        expectTheControllersProgramme(receiver, selected);
    });
}

// Looping 2: the counter moved to packet 5 as the stream starts playing is before what the ring
// holds (from packet 10), so it is fetched again from byte 940; the second pass starts at the
// stream's beginning, fetched again too. Trigger 7 fires once in each pass, before its end.
TEST_F(MhegIcStreamOnAir, LoopingTwiceReplaysTheStreamFromItsStartAndACounterBeforeTheRingIsFetchedAgain) {
    ASSERT_NO_FATAL_FAILURE(putTheVariantOnAir("loop"));
    underTheHdProfile("loop.mhg", [&](ReceiverProcess& receiver, size_t selected, const std::string& scene) {
        ASSERT_TRUE(receiver.waitFor("mheg_link: link " + scene + " 24 fires: event StreamStopped", 180, selected)) << receiver.seen().substr(selected);
        ASSERT_TRUE(receiver.waitFor("mheg_stream: stream 1: player status 2 in state 5", 60, selected));
        const std::string seen = receiver.seen();
        const std::string trigger = "mheg_link: link " + scene + " 23 fires: event CounterTrigger";
        const std::string end = "mheg_stream: stream 1: player status 3 in state 4";
        const std::string moved = "mheg_link: link " + scene + " 25 fires: event StreamPlaying";
        EXPECT_EQ(2u, count(seen, end, selected));
        EXPECT_EQ(2u, count(seen, trigger, selected));
        EXPECT_EQ(1u, count(seen, moved, selected));
        EXPECT_EQ(1u, count(seen, "mheg_link: link " + scene + " 24 fires: event StreamStopped", selected));
        // In order: the move, the trigger and the end of the first pass, the trigger and the end of
        // the second.
        size_t at = seen.find(moved, selected);
        for (const std::string& next : {trigger, end, trigger, end}) {
            size_t found = seen.find(next, at);
            ASSERT_NE(std::string::npos, found) << next;
            at = found + next.size();
        }

        // The fetches: from packet 10, from packet 5 and, for the second pass, from the start.
        const std::string log = file("requests.log");
        size_t first = log.find("\"Range\": \"bytes=1880-\"");
        ASSERT_NE(std::string::npos, first) << log;
        size_t back = log.find("\"Range\": \"bytes=940-\"", first);
        ASSERT_NE(std::string::npos, back) << log;
        EXPECT_NE(std::string::npos, log.find("\"Range\": \"bytes=0-\"", back)) << log;
        ASSERT_NO_FATAL_FAILURE(expectPlayed(1880, {940, 0}));
        expectTheControllersProgramme(receiver, selected);
    });
}

// The ring full: the stream, 40 s of 4 Mbit/s, stands paused once started (speed 0), so its fetch
// fills the ring, pauses, and the server's connection takes nothing (the server logs "idle").
// Speed 1 plays it: the fetch resumes ("resumed"). Stop, while the fetch still runs, closes the
// request: the server sees the connection go before the end ("closed").
TEST_F(MhegIcStreamOnAir, WithTheRingFullTheFetchPausesAndResumesAndStopClosesTheRequest) {
    ASSERT_EQ(0, system(("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i "
                         "sine=frequency=440 -t 40 -c:v mpeg2video -b:v 4M -minrate 4M -maxrate 4M -bufsize 1M -c:a mp2 -b:a 128k "
                         "-f mpegts '" + root + "/www/long.ts'")
                            .c_str()));
    const size_t size = file("www/long.ts").size();
    ASSERT_GT(size, 16000000u);
    ASSERT_NO_FATAL_FAILURE(putTheVariantOnAir("watch", "http://127.0.0.1:" + std::to_string(server.port()) + "/watched/long.ts"));
    underTheHdProfile("watch.mhg", [&](ReceiverProcess& receiver, size_t selected, const std::string& scene) {
        ASSERT_TRUE(receiver.waitFor("mheg_link: link " + scene + " 22 fires: event StreamPlaying", 120, selected)) << receiver.seen().substr(selected);
        // Paused, the ring fills and the fetch pauses: the server's connection idles with at least
        // 3,000,000 bytes sent, half the ring (a client slow for a second early on is no pause).
        const size_t idle = waitForTheLog("\"event\": \"idle\"", 0, 120, 3000000);
        ASSERT_NE(std::string::npos, idle) << file("requests.log");
        size_t from = 0;
        ASSERT_TRUE(press(receiver, pcremote::kRed, "mheg_link: link " + scene + " 26 fires: event UserInput", from));
        const size_t resumed = waitForTheLog("\"event\": \"resumed\"", idle, 120);
        ASSERT_NE(std::string::npos, resumed) << file("requests.log");
        // Stop while the fetch runs: the request is closed, the server sees the connection go.
        ASSERT_TRUE(press(receiver, pcremote::kGreen, "mheg_link: link " + scene + " 27 fires: event UserInput", from));
        ASSERT_TRUE(receiver.waitFor("mheg_link: link " + scene + " 24 fires: event StreamStopped", 60, from)) << receiver.seen().substr(from);
        const size_t closed = waitForTheLog("\"event\": \"closed\"", resumed, 60);
        ASSERT_NE(std::string::npos, closed) << file("requests.log");
        const std::string log = file("requests.log");
        EXPECT_EQ(std::string::npos, log.find("\"event\": \"done\"")) << log;
        std::smatch sent;
        const std::string tail = log.substr(closed);
        ASSERT_TRUE(std::regex_search(tail, sent, std::regex(R"("sent": (\d+))")));
        EXPECT_LT(std::stoull(sent[1]), size - 1880);
    });
}

// Looping 0 plays endlessly: stream 1 ends three passes without stopping, the passes after the
// first served from the ring (one fetch). A second IC stream run then becomes the primary stream:
// the first stops (its StreamStopped) before the second plays its one pass.
TEST_F(MhegIcStreamOnAir, AnEndlessStreamLoopsUntilASecondStreamBecomesThePrimaryOne) {
    ASSERT_NO_FATAL_FAILURE(putTheVariantOnAir("two"));
    underTheHdProfile("two.mhg", [&](ReceiverProcess& receiver, size_t selected, const std::string& scene) {
        const std::string end = "mheg_stream: stream 1: player status 3 in state 4";
        size_t at = selected;
        for (int pass = 0; pass < 3; ++pass) {
            ASSERT_TRUE(receiver.waitFor(end, 120, at)) << "pass " << pass << receiver.seen().substr(selected);
            at = receiver.seen().find(end, at) + end.size();
        }
        const std::string stopped1 = "mheg_link: link " + scene + " 24 fires: event StreamStopped";
        EXPECT_EQ(std::string::npos, receiver.seen().find(stopped1, selected));
        size_t from = 0;
        ASSERT_TRUE(press(receiver, pcremote::kRed, "mheg_link: link " + scene + " 26 fires: event UserInput", from));
        const std::string playing5 = "mheg_link: link " + scene + " 32 fires: event StreamPlaying";
        const std::string stopped5 = "mheg_link: link " + scene + " 34 fires: event StreamStopped";
        ASSERT_TRUE(receiver.waitFor(stopped5, 120, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(receiver.waitFor("mheg_stream: stream 5: player status 2 in state 5", 60, from));
        const std::string seen = receiver.seen();
        size_t first = seen.find(stopped1, from), second = seen.find(playing5, from);
        ASSERT_NE(std::string::npos, first);
        ASSERT_NE(std::string::npos, second);
        EXPECT_LT(first, second);
        EXPECT_EQ(1u, count(seen, stopped1, selected));
        EXPECT_EQ(1u, count(seen, "mheg_stream: stream 5: player status 3 in state 4", from));

        // One fetch per stream: stream 1's later passes came from the ring.
        EXPECT_EQ(2u, count(file("requests.log"), "\"method\": \"GET\"", 0)) << file("requests.log");
        // Each piece is the file from its start, whole for stream 1's passes and stream 5's.
        const std::string served = file("www/clip.ts");
        size_t whole = 0;
        for (const std::string& piece : playedPieces()) {
            EXPECT_TRUE(piece.size() <= served.size() && served.compare(0, piece.size(), piece) == 0) << piece.size();
            if (piece == served) ++whole;
        }
        EXPECT_GE(whole, 4u);
    });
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
