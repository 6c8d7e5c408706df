// The UK capture's own scenes drawn by the running receiver. Its application "/a" waits for a
// module that never completes in the looped capture, so it never goes to a scene by itself; the
// console's "MHEG scene" takes it to a scene of the carousel by name. With the test UI on service
// 4352 ("BBC NEWS") and its plane given to the engine: "/s/splash.mhg" is drawn, and
// tests/receiver/peers/mheg_capture_scene.py checks the screen (read with PIL) against
// "MHEG visibles" and the scene file as the developers' reader (tools/dsmcc-extract.py) extracts
// it and their pyasn1 module reads it: each running visible's box as declared and scaled to the
// 1280x720 plane, each rectangle's fill inside its line colour, each text's background at its
// corners, each bitmap whose picture the capture completes equal to the picture; yellow at the
// remote fires the scene's key link. In "/s/min.mhg"
// (input register 4, where the arrows reach the engine and no link of the scene takes them) the
// hidden sequence up, up, down, down, left, right shows the identification screen, black with
// white text in its 520 x 330 box at (100, 100), and the next key that continues no sequence
// removes it.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

namespace mhegcapturescenesonairtest {

class MhegCaptureScenesOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        const std::string streams = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' && cp '" + streams + "uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + root +
                             "/broadcast/'")
                                .c_str()));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=4000000 file=uk-dvbt-bbcnews-mheg-hbbtv.ts\n";
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
        // The carousel's files as the developers' reader extracts them (the boot carousel of PID
        // 0x1C21).
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/dsmcc-extract.py",
                                  "--files '" + root + "/capture' '" + streams + "uk-dvbt-bbcnews-mheg-hbbtv.ts' 0x1C21"));
    }

    static bool ui(ReceiverProcess& receiver, const std::string& what) {
        size_t from = receiver.mark();
        receiver.type("ui " + what + "\n");
        return receiver.waitFor("test ui: " + what + ": done\n", 60, from);
    }

    // "/a" started on the capture's service and the engine running with the UI's plane given up.
    static void bootAndTurnMhegOn(ReceiverProcess& receiver) {
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 120, 0));
        ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 120, 0));
        receiver.type("SCAN\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
        size_t from = receiver.mark();
        receiver.type("SERVICE 800\n");
        ASSERT_TRUE(receiver.waitForReply("rt_gsn", "BBC NEWS", 120));
        ASSERT_TRUE(receiver.waitFor("mheg_application: DSM://a started: ", 120, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(ui(receiver, "osd"));
        ASSERT_TRUE(ui(receiver, "mheg_request"));
        receiver.type("MHEG 1\n");
        ASSERT_TRUE(receiver.waitFor("MHEG 1\n", 60, 0));
        ASSERT_TRUE(ui(receiver, "osd_release"));
        for (int attempt = 0; attempt < 120; ++attempt) {
            from = receiver.mark();
            receiver.type("MHEG state\n");
            if (receiver.waitFor("MHEG state: state ", 60, from) && receiver.waitFor(" overflow ", 10, from) &&
                receiver.seen().find("MHEG state: state 2 ", from) != std::string::npos)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        FAIL() << "the engine does not run";
    }

    // The application goes to the named scene, which is drawn.
    static void goTo(ReceiverProcess& receiver, const std::string& name) {
        size_t from = receiver.mark();
        receiver.type("MHEG scene " + name + "\n");
        ASSERT_TRUE(receiver.waitFor("MHEG scene " + name + ": requested\n", 60, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM:/" + name + ": done (", 60, from)) << receiver.seen().substr(from);
    }

    // "MHEG visibles" written to the file, up to and with its count.
    static bool saveVisibles(ReceiverProcess& receiver, const std::string& file) {
        size_t from = receiver.mark();
        receiver.type("MHEG visibles\n");
        if (!receiver.waitFor("MHEG visibles: ", 60, from) || !receiver.waitFor(" visibles\n", 10, from)) return false;
        std::istringstream in(receiver.seen().substr(from));
        std::ofstream out(file);
        std::string line;
        while (std::getline(in, line)) {
            size_t at = line.find("MHEG visibles");
            if (at == std::string::npos) continue;
            out << line.substr(at) << "\n";
            if (line.find("MHEG visibles: ") != std::string::npos) break;
        }
        return true;
    }

    // The screen saved as `name` (kept among the test's screens) and the checks run on it, again a
    // while until they pass: the scene's own links go on changing it after it is drawn.
    bool screenPasses(ReceiverProcess& receiver, const std::string& name, const std::function<std::string()>& checks,
                      const std::string& peer) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        for (int round = 0; round < 30; ++round) {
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

    std::string root;
};

TEST_F(MhegCaptureScenesOnAir, TheSplashSceneIsDrawnAsItsFileDeclaresAndTheHiddenKeysShowTheIdentificationScreen) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_event=4,mheg_identity=3,mheg_link=3");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootAndTurnMhegOn(receiver));

    ASSERT_NO_FATAL_FAILURE(goTo(receiver, "/s/splash.mhg"));
    const std::string source = QUOLT_SOURCE_DIR;
    const std::string visibles = root + "/splash-visibles.txt";
    EXPECT_TRUE(screenPasses(
        receiver, "mheg-capture-splash.png",
        [&] {
            return saveVisibles(receiver, visibles) ? "'" + visibles + "' '" + root + "/capture/s/splash.mhg' '" + root +
                                                          "/capture' DSM://s/splash.mhg"
                                                    : std::string();
        },
        source + "/tests/receiver/peers/mheg_capture_scene.py"));

    // Yellow, in the scene's register 3, fires its key link (which turns green's link off and
    // stores a status text).
    size_t pressed = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kYellow) + "\n");
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://s/splash.mhg 34 fires: event UserInput source 0 data 102 (3 actions)\n", 60, pressed))
        << receiver.seen().substr(pressed);

    // The identification screen over a scene of register 4, once the host sends the engine the
    // keys of that register (the engine applies a scene's register after the transition).
    ASSERT_NO_FATAL_FAILURE(goTo(receiver, "/s/min.mhg"));
    bool register4 = false;
    for (int attempt = 0; attempt < 120 && !register4; ++attempt) {
        size_t asked = receiver.mark();
        receiver.type("MHEG state\n");
        register4 = receiver.waitFor("MHEG state: state ", 60, asked) && receiver.waitFor(" overflow ", 10, asked) &&
                    receiver.seen().find(" scene DSM://s/min.mhg register 4 ", asked) != std::string::npos;
        if (!register4) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(register4);
    size_t from = receiver.mark();
    for (int key : {pcremote::kUp, pcremote::kUp, pcremote::kDown, pcremote::kDown, pcremote::kLeft, pcremote::kRight}) {
        size_t before = receiver.mark();
        receiver.type("ir_press " + std::to_string(key) + "\n");
        ASSERT_TRUE(receiver.waitFor(": no link takes it\n", 60, before)) << receiver.seen().substr(before);
    }
    ASSERT_TRUE(receiver.waitFor("mheg_identity: identification screen shown\n", 60, from)) << receiver.seen().substr(from);
    // Its box on the 1280x720 plane: (100, 100) to (620, 430) of scene space scaled.
    const std::string box = "177,125,925,412";
    EXPECT_TRUE(screenPasses(receiver, "mheg-identification.png", [&] { return "text:" + box + ":000000"; },
                             source + "/tests/receiver/peers/mheg_visibles.py"));
    from = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kUp) + "\n");
    EXPECT_TRUE(receiver.waitFor("mheg_identity: identification screen removed\n", 60, from)) << receiver.seen().substr(from);
}

}  // namespace mhegcapturescenesonairtest
