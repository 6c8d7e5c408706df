// The MHEG end-to-end tests' common ground: a root folder whose simulated broadcast carries either
// the UK capture (uk-dvbt-bbcnews-mheg-hbbtv.ts looped on 506 MHz, service 4352 "BBC NEWS") or a
// crafted carousel written by tests/support/mheg_carousel.py on a multiplex of our own (service
// 0x1234 "MHEG TEST"), with the PC profiles; and the steps every such test takes in the receiver
// with the test UI: selecting the crafted service, giving the engine the UI's plane with MHEG on
// until it runs, reading "MHEG visibles" and checking the saved screen with a PIL peer.
#ifndef TESTS_RECEIVER_ENDTOEND_MHEGONAIR_H
#define TESTS_RECEIVER_ENDTOEND_MHEGONAIR_H

#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace mhegonair {

// The "MHEG state" line's fields, or an empty match when it did not come.
inline std::smatch mhegState(ReceiverProcess& receiver, std::string& line) {
    size_t from = receiver.mark();
    receiver.type("MHEG state\n");
    std::smatch m;
    if (!receiver.waitFor("MHEG state: state ", 60, from) || !receiver.waitFor(" overflow ", 10, from)) return m;
    size_t at = receiver.seen().find("MHEG state: state ", from);
    size_t end = receiver.seen().find('\n', at);
    line = receiver.seen().substr(at, end - at);
    static const std::regex fields(R"(MHEG state: state (\d) tasks (\d+) profile (\d+) (\S+) application (\S+) scene (\S+) register (-?\d+) saved (-?\d+) transition (\d+) async (\d+) overflow (\d+))");
    std::regex_match(line, m, fields);
    return m;
}

// The "MHEG profile N" answer line, or what came instead.
inline std::string mhegProfile(ReceiverProcess& receiver, int profile) {
    size_t from = receiver.mark();
    std::string head = "MHEG profile " + std::to_string(profile);
    receiver.type(head + "\n");
    if (!receiver.waitFor(head + ": ", 120, from)) return receiver.seen().substr(from);
    size_t at = receiver.seen().find(head + ": ", from);
    if (!receiver.waitFor("\n", 10, at)) return receiver.seen().substr(at);
    return receiver.seen().substr(at, receiver.seen().find('\n', at) - at);
}

class MhegOnAirTest : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
    }

    // The UK capture, as recorded, on the air.
    void putTheCaptureOnAir() {
        const std::string streams = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' && cp '" + streams + "uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + root +
                             "/broadcast/'")
                                .c_str()));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=4000000 file=uk-dvbt-bbcnews-mheg-hbbtv.ts\n";
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }

    // The files the encoder (a script of tests/mheg/engine, given the tools folder, the
    // carousel's folder and then `more`, quoted) writes, as a zlib-compressed carousel on the air.
    void putACraftedCarouselOnAir(const std::string& encoder, const std::string& more = "") {
        const std::string source = QUOLT_SOURCE_DIR;
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' '" + root + "/carousel'").c_str()));
        ASSERT_TRUE(runPythonPeer(source + "/tests/mheg/engine/" + encoder,
                                  "'" + source + "/tools' '" + root + "/carousel'" + (more.empty() ? "" : " '" + more + "'")));
        ASSERT_TRUE(runPythonPeer(source + "/tests/support/mheg_carousel.py",
                                  "--zlib --service-id 0x1234 --name 'MHEG TEST' '" + root + "/carousel' '" + root + "/broadcast/mheg.ts'"));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=1000000 file=mheg.ts\n";
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }

    // Whether the test UI did what it was asked ("test ui: <what>: done").
    static bool ui(ReceiverProcess& receiver, const std::string& what) {
        size_t from = receiver.mark();
        receiver.type("ui " + what + "\n");
        if (!receiver.waitFor("test ui: " + what + ": ", 60, from)) return false;
        return receiver.seen().find("test ui: " + what + ": done\n", from) != std::string::npos ||
               receiver.waitFor("test ui: " + what + ": done\n", 5, from);
    }

    // Once start-up is complete and the test UI listens.
    static void waitForTheTestUi(ReceiverProcess& receiver) {
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 120, 0));
        ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 120, 0));
    }

    // Scans once (the service list is kept over restarts) and selects the crafted service by its
    // handle; the handle, empty when the list never held it.
    static std::string selectTheCraftedService(ReceiverProcess& receiver, bool scan = true) {
        if (scan) {
            receiver.type("SCAN\n");
            if (!receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) return std::string();
        }
        static const std::regex listed(R"((\d+): -?\d+\. 'MHEG TEST' - sid\(1234\))");
        for (int attempt = 0; attempt < 40; ++attempt) {
            size_t from = receiver.mark();
            receiver.type("DUMPSL\n");
            if (receiver.waitFor("'MHEG TEST'", 5, from)) {
                std::string tail = receiver.seen().substr(from);
                std::smatch m;
                if (std::regex_search(tail, m, listed)) {
                    receiver.type("SERVICE " + std::string(m[1]) + "\n");
                    return m[1];
                }
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return std::string();
    }

    // Asks "MHEG state" until its line has the engine in `state` and holds `also` (a part of the
    // line, e.g. " scene DSM://s/entry.mhg register 4 "; empty: anything); the last line read.
    static bool waitForState(ReceiverProcess& receiver, const std::string& state, std::string& line, const std::string& also = "") {
        for (int attempt = 0; attempt < 120; ++attempt) {
            std::smatch m = mhegState(receiver, line);
            if (!m.empty() && m[1] == state && line.find(also) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return false;
    }

    // MHEG on with its resources wanted and the UI's plane given up, until the engine runs (state
    // 2, its line holding `also`): keys in the scene's register go to it.
    static bool mhegOn(ReceiverProcess& receiver, const std::string& also = "") {
        if (!ui(receiver, "osd") || !ui(receiver, "mheg_request")) return false;
        receiver.type("MHEG 1\n");
        if (!receiver.waitFor("MHEG 1\n", 60, 0) || !ui(receiver, "osd_release")) return false;
        std::string line;
        return waitForState(receiver, "2", line, also);
    }

    // Once the test UI listens: selects the crafted service and waits for its scene (the
    // carousel's "DSM://s/..." name); MHEG on, the UI's plane given up, until "MHEG state" holds
    // `state` (e.g. " scene DSM://s/entry.mhg register 4 ").
    static void bootInTheCraftedScene(ReceiverProcess& receiver, const std::string& scene, const std::string& state) {
        ASSERT_NO_FATAL_FAILURE(waitForTheTestUi(receiver));
        size_t from = receiver.mark();
        ASSERT_FALSE(selectTheCraftedService(receiver).empty());
        ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo " + scene + ": done (", 120, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(mhegOn(receiver, state)) << "the engine does not run the scene";
    }

    // Presses the key at the simulated remote and waits for what it should bring from then on.
    static bool press(ReceiverProcess& receiver, int key, const std::string& expected, size_t& from) {
        from = receiver.mark();
        receiver.type("ir_press " + std::to_string(key) + "\n");
        return receiver.waitFor(expected, 60, from);
    }

    // The lines of "MHEG visibles", up to and with its count (none when it did not answer).
    static std::vector<std::string> visibles(ReceiverProcess& receiver) {
        size_t from = receiver.mark();
        receiver.type("MHEG visibles\n");
        std::vector<std::string> lines;
        if (!receiver.waitFor("MHEG visibles: ", 60, from) || !receiver.waitFor(" visibles\n", 10, from)) return lines;
        std::istringstream in(receiver.seen().substr(from));
        std::string line;
        while (std::getline(in, line)) {
            size_t at = line.find("MHEG visibles");
            if (at == std::string::npos) continue;
            lines.push_back(line.substr(at));
            if (line.find("MHEG visibles: ") != std::string::npos) break;
        }
        return lines;
    }

    // "MHEG visibles" written to the file, one line each; false when it did not answer.
    static bool saveVisibles(ReceiverProcess& receiver, const std::string& file) {
        std::vector<std::string> lines = visibles(receiver);
        if (lines.empty()) return false;
        std::ofstream out(file);
        for (const std::string& line : lines) out << line << "\n";
        return true;
    }

    // Whether the screen (display 0), saved as `name` and kept among the test's screens, passes
    // the PIL peer's checks (the arguments `checks` gives each round; empty: fail) within a
    // minute: the scene's own links may go on changing it after it is drawn.
    bool screenPasses(ReceiverProcess& receiver, const std::string& name, const std::string& peer,
                      const std::function<std::string()>& checks) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        for (int round = 0; round < 60; ++round) {
            if (round > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
            const std::string arguments = checks();
            if (arguments.empty()) return false;
            size_t from = receiver.mark();
            receiver.type("screen_png /" + name + "\n");
            if (!receiver.waitFor(" saved as ", 60, from)) return false;
            if (system(("cp '" + root + "/" + name + "' '" + QUOLT_UI_ON_AIR_SCREENS + "/" + name + "'").c_str()) != 0) return false;
            if (runPythonPeer(peer, root + "/" + name + " " + arguments)) return true;
        }
        return false;
    }
    bool screenPasses(ReceiverProcess& receiver, const std::string& name, const std::string& peer, const std::string& checks) {
        return screenPasses(receiver, name, peer, [&] { return checks; });
    }

    struct Box {
        int x, y, width, height;
    };
    // A scene box on the 1280x720 plane: x by 16/9, y by 5/4, each edge rounded down (a size goes
    // with its position).
    static Box scaled(int x, int y, int width, int height) {
        auto sx = [](int v) { return v * 16 / 9; };
        auto sy = [](int v) { return v * 5 / 4; };
        return Box{sx(x), sy(y), sx(x + width) - sx(x), sy(y + height) - sy(y)};
    }
    static std::string osd(const Box& b) {
        return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" + std::to_string(b.height);
    }
    static std::string pil(const Box& b) {
        return std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.width) + "," + std::to_string(b.height);
    }


    // The peer that checks boxes of colour on a saved screen.
    static std::string visiblesPeer() { return std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/mheg_visibles.py"; }

    std::string root;
};

}  // namespace mhegonair

#endif
