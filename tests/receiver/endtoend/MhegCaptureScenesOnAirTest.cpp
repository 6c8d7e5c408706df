// The UK capture's own scenes drawn by the running receiver. Its application "/a" waits for a
// module that never completes in the looped capture, so it never goes to a scene by itself; the
// console's "MHEG scene" takes it to a scene of the carousel by name. With the test UI on service
// 4352 ("BBC NEWS") and its plane given to the engine: "/s/splash.mhg" is drawn, and
// tests/receiver/peers/mheg_capture_scene.py checks the screen (read with PIL) against
// "MHEG visibles" and the scene file as the developers' reader (tools/dsmcc-extract.py) extracts
// it and their pyasn1 module reads it: each running visible's box as declared and scaled to the
// 1280x720 plane, each rectangle's fill inside its line colour, each text's background at its
// corners, each bitmap whose picture the capture completes equal to the picture; yellow at the
// remote fires the scene's key link, which changes nothing on the screen and turns green's link
// off; red, later, fires its own, whose chain locks the screen, which stays as it was. In "/s/min.mhg"
// (input register 4, where the arrows reach the engine and no link of the scene takes them) the
// hidden sequence up, up, down, down, left, right shows the identification screen, black with
// white text in its 520 x 330 box at (100, 100), and the next key that continues no sequence
// removes it.
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mhegcapturescenesonairtest {

class MhegCaptureScenesOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putTheCaptureOnAir());
        // The carousel's files as the developers' reader extracts them (the boot carousel of PID
        // 0x1C21).
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/dsmcc-extract.py",
                                  "--files '" + root + "/capture' '" + std::string(QUOLT_FIXTURES_DIR) +
                                      "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' 0x1C21"));
    }

    // "/a" started on the capture's service and the engine running with the UI's plane given up.
    static void bootAndTurnMhegOn(ReceiverProcess& receiver) {
        ASSERT_NO_FATAL_FAILURE(waitForTheTestUi(receiver));
        receiver.type("SCAN\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
        size_t from = receiver.mark();
        receiver.type("SERVICE 800\n");
        ASSERT_TRUE(receiver.waitForReply("rt_gsn", "BBC NEWS", 120));
        ASSERT_TRUE(receiver.waitFor("mheg_application: DSM://a started: ", 120, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(mhegOn(receiver)) << "the engine does not run";
    }

    // The application goes to the named scene, which is drawn.
    static void goTo(ReceiverProcess& receiver, const std::string& name) {
        size_t from = receiver.mark();
        receiver.type("MHEG scene " + name + "\n");
        ASSERT_TRUE(receiver.waitFor("MHEG scene " + name + ": requested\n", 60, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM:/" + name + ": done (", 60, from)) << receiver.seen().substr(from);
    }
};

TEST_F(MhegCaptureScenesOnAir, TheSplashSceneIsDrawnAsItsFileDeclaresAndTheHiddenKeysShowTheIdentificationScreen) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_event=4,mheg_identity=3,mheg_link=3,mheg_action=4,mheg_program=3");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootAndTurnMhegOn(receiver));

    ASSERT_NO_FATAL_FAILURE(goTo(receiver, "/s/splash.mhg"));
    const std::string source = QUOLT_SOURCE_DIR;
    const std::string visibles = root + "/splash-visibles.txt";
    EXPECT_TRUE(screenPasses(
        receiver, "mheg-capture-splash.png", source + "/tests/receiver/peers/mheg_capture_scene.py",
        [&] {
            return saveVisibles(receiver, visibles) ? "'" + visibles + "' '" + root + "/capture/s/splash.mhg' '" + root +
                                                          "/capture' DSM://s/splash.mhg"
                                                    : std::string();
        }));

    // Yellow, in the scene's register 3, fires its key link (which turns green's link off and
    // stores a status text).
    size_t pressed = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kYellow) + "\n");
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://s/splash.mhg 34 fires: event UserInput source 0 data 102 (3 actions)\n", 60, pressed))
        << receiver.seen().substr(pressed);
    // Nothing visible is among its actions: the screen saved after it still shows the scene as
    // its file declares it. Green's link, which it deactivated, no longer takes green.
    EXPECT_TRUE(screenPasses(
        receiver, "mheg-capture-splash-yellow.png", source + "/tests/receiver/peers/mheg_capture_scene.py",
        [&] {
            return saveVisibles(receiver, visibles) ? "'" + visibles + "' '" + root + "/capture/s/splash.mhg' '" + root +
                                                          "/capture' DSM://s/splash.mhg"
                                                    : std::string();
        }));
    pressed = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kGreen) + "\n");
    EXPECT_TRUE(receiver.waitFor("mheg_event: key 101: no link takes it\n", 60, pressed)) << receiver.seen().substr(pressed);

    // The identification screen over a scene of register 4, once the host sends the engine the
    // keys of that register (the engine applies a scene's register after the transition).
    ASSERT_NO_FATAL_FAILURE(goTo(receiver, "/s/min.mhg"));
    std::string line;
    ASSERT_TRUE(waitForState(receiver, "2", line, " scene DSM://s/min.mhg register 4 ")) << line;
    size_t from = receiver.mark();
    for (int key : {pcremote::kUp, pcremote::kUp, pcremote::kDown, pcremote::kDown, pcremote::kLeft, pcremote::kRight}) {
        size_t before = receiver.mark();
        receiver.type("ir_press " + std::to_string(key) + "\n");
        ASSERT_TRUE(receiver.waitFor(": no link takes it\n", 60, before)) << receiver.seen().substr(before);
    }
    ASSERT_TRUE(receiver.waitFor("mheg_identity: identification screen shown\n", 60, from)) << receiver.seen().substr(from);
    // Its box on the 1280x720 plane: (100, 100) to (620, 430) of scene space scaled.
    const std::string box = "177,125,925,412";
    EXPECT_TRUE(screenPasses(receiver, "mheg-identification.png", visiblesPeer(), "text:" + box + ":000000"));
    from = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kUp) + "\n");
    EXPECT_TRUE(receiver.waitFor("mheg_identity: identification screen removed\n", 60, from)) << receiver.seen().substr(from);

    ASSERT_NO_FATAL_FAILURE(goTo(receiver, "/s/splash.mhg"));
    EXPECT_TRUE(screenPasses(
        receiver, "mheg-capture-splash-again.png", source + "/tests/receiver/peers/mheg_capture_scene.py",
        [&] {
            return saveVisibles(receiver, visibles) ? "'" + visibles + "' '" + root + "/capture/s/splash.mhg' '" + root +
                                                          "/capture' DSM://s/splash.mhg"
                                                    : std::string();
        }));
    // Back in the splash scene, red's link (activated when the scene starts) runs its chain
    // through the application's programs to a LockScreen of "/a", and on to the content of
    // "/c/boot" again, which the capture never completes: the locked screen is not updated, so it
    // shows the scene as before red, against the visibles read before it.
    pressed = receiver.mark();
    receiver.type("ir_press " + std::to_string(pcremote::kRed) + "\n");
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://s/splash.mhg 33 fires: event UserInput source 0 data 100 (6 actions)\n", 60, pressed))
        << receiver.seen().substr(pressed);
    EXPECT_TRUE(receiver.waitFor("mheg_action: LockScreen DSM://a 0: true\n", 60, pressed)) << receiver.seen().substr(pressed);
    EXPECT_TRUE(receiver.waitFor("mheg_action: SetData DSM://a 45: ", 60, pressed)) << receiver.seen().substr(pressed);
    EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_action: UnlockScreen", pressed));
    EXPECT_TRUE(screenPasses(receiver, "mheg-capture-splash-red.png", source + "/tests/receiver/peers/mheg_capture_scene.py",
                             "'" + visibles + "' '" + root + "/capture/s/splash.mhg' '" + root + "/capture' DSM://s/splash.mhg"));
}

}  // namespace mhegcapturescenesonairtest
