// A crafted MHEG carousel on the air. tests/mheg/engine/onair_apps.py encodes three files (the
// boot application "/a", its scene "/s/keys.mhg" in input register 3, and "/reader"), and
// tests/support/mheg_carousel.py writes them as a compressed object carousel on a multiplex of our
// own (PAT, PMT with the UK boot data broadcast id, SDT) that the simulated broadcast plays; the
// developers' reader (tools/dsmcc-extract.py) reads the same tree back from it. With the test UI:
// selecting the service auto-boots "/a", which goes to its scene; its rectangle and text are
// drawn on the engine's 1280x720 plane, scaled from scene space ("MHEG visibles" and the screen
// read with PIL); red and green at the simulated remote fire the scene's key links (red stores
// /a's text in "pst://onair" on the recording drive, a USB stick, and stops the rectangle, which
// leaves the screen), yellow is in the register but no link takes it, and Up, outside the
// register, reaches the UI; green quits "/a" and the boot search boots it again. After a restart
// of the receiver, blue launches "/reader", which reads the stored text back.
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mhegcarouselonairtest {

class MhegCarouselOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_apps.py"));
    }

    // Once the receiver has started: selects the service (after a scan when `scan`), waits for
    // "/a" to boot and reach its scene, and turns MHEG on.
    static void bootInItsScene(ReceiverProcess& receiver, bool scan, std::string& handle) {
        ASSERT_NO_FATAL_FAILURE(waitForTheTestUi(receiver));
        size_t from = receiver.mark();
        handle = selectTheCraftedService(receiver, scan);
        ASSERT_FALSE(handle.empty()) << receiver.seen().substr(from);
        ASSERT_TRUE(receiver.waitFor(kBooted + handle + "\n", 120, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(receiver.waitFor(kInScene, 60, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(mhegOn(receiver));
    }

    static constexpr const char* kBooted = "mheg_event: auto-boot DSM://a on default service index ";
    static constexpr const char* kInScene = "mheg_scene: TransitionTo DSM://s/keys.mhg: done (";
};

TEST_F(MhegCarouselOnAir, TheCraftedCarouselBootsTakesItsKeysAndQuits) {
    // The developers' reader sees the tree the writer was given.
    const std::string source = QUOLT_SOURCE_DIR;
    ASSERT_TRUE(runPythonPeer(source + "/tools/dsmcc-extract.py", "--files '" + root + "/readback' '" + root + "/broadcast/mheg.ts' 0x200"));
    EXPECT_EQ(0, system(("diff -r '" + root + "/carousel' '" + root + "/readback'").c_str()));

    receiverroot::TraceLevels levels("dsmcc=4,mheg_event=4,mheg_link=3,mheg_scene=3,mheg_action=4,mheg_nvm=3,receiver/events=3");
    {
        ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
        ASSERT_TRUE(receiver.started());
        ReceiverOutputOnFailure dump{receiver};
        std::string handle;
        ASSERT_NO_FATAL_FAILURE(bootInItsScene(receiver, true, handle));
        // The scene's rectangle and text, back to front, scaled from the scene's 720x576 to the
        // 1280x720 plane (x by 16/9, y by 5/4, each edge rounded down: a size goes with its
        // position), in the plane's ARGB8888.
        const Box rectangle = scaled(61, 40, 100, 50), text = scaled(300, 300, 200, 40);
        EXPECT_EQ((std::vector<std::string>{
                      "MHEG visibles DSM://s/keys.mhg 10 Rectangle running scene 61,40 100x50 osd " + osd(rectangle) +
                          " line ffffffff fill ffff0000 width 4",
                      "MHEG visibles DSM://s/keys.mhg 11 Text running scene 300,300 200x40 osd " + osd(text) +
                          " text ffffffff background ff00a000",
                      "MHEG visibles: 2 visibles"}),
                  visibles(receiver));
        // On the screen: the rectangle's red inside within its white border of the pen scaled by
        // 109/72 (4 is 6 pixels), the text's green background around its glyphs; elsewhere the
        // engine's plane is transparent (nothing of their colours between and below them).
        const std::string peer = visiblesPeer();
        const std::string elsewhere = " gone:0,150,1280,180:ff0000 gone:0,150,1280,180:00a000 gone:0,450,1280,270:ffffff";
        EXPECT_TRUE(screenPasses(receiver, "mheg-scene.png", peer,
                                 "rect:" + pil(rectangle) + ":ffffff:ff0000:6 text:" + pil(text) + ":00a000" + elsewhere));
        // The recording drive, which keeps "pst://" files: a stick with the receiver's folders.
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/stick/DVR/RECS'").c_str()));
        ASSERT_EQ(0, receiverroot::plugStick(receiver, root, root + "/stick"));
        size_t from = receiver.mark();

        // Red: the scene's link stores /a's text and stops the rectangle, which leaves the screen.
        ASSERT_TRUE(press(receiver, pcremote::kRed, "mheg_link: link DSM://s/keys.mhg 1 fires: event UserInput source 0 data 100 (2 actions)\n", from))
            << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_action: StorePersistent DSM://a 0: true\n", 30, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_action: Stop DSM://s/keys.mhg 10: true\n", 30, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(screenPasses(receiver, "mheg-stopped.png", peer,
                                 "gone:" + pil(rectangle) + ":ff0000 gone:" + pil(rectangle) + ":ffffff text:" + pil(text) + ":00a000"));
        // Yellow is in register 3, but no link takes it; Up is outside the register: the UI's.
        EXPECT_TRUE(press(receiver, pcremote::kYellow, "mheg_event: key 102: no link takes it\n", from)) << receiver.seen().substr(from);
        EXPECT_TRUE(press(receiver, pcremote::kUp, "test ui: key 522\n", from)) << receiver.seen().substr(from);
        EXPECT_EQ(std::string::npos, receiver.seen().find("mheg_link: link DSM://s/keys.mhg", from));
        // Green quits /a; the boot search starts again and boots it anew, into its scene.
        ASSERT_TRUE(press(receiver, pcremote::kGreen, "mheg_link: link DSM://s/keys.mhg 2 fires: event UserInput source 0 data 101 (1 actions)\n", from))
            << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_application: DSM://a quits (Quit)\n", 60, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("dsmcc: boot application \"/a\"", 120, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor(kBooted + handle + "\n", 120, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor(kInScene, 60, from)) << receiver.seen().substr(from);

        // The file on the recording drive: its header names it and the service that wrote it.
        from = receiver.mark();
        receiver.type("MHEG pst\n");
        EXPECT_TRUE(receiver.waitFor("MHEG pst: 1 files", 60, from)) << receiver.seen().substr(from);
        EXPECT_NE(std::string::npos, receiver.seen().find("MHEG pst onair: ", from)) << receiver.seen().substr(from);
        EXPECT_NE(std::string::npos, receiver.seen().find(", version 1 name onair service " + handle + " size ", from))
            << receiver.seen().substr(from);

        receiver.type("STANDBY\n");
        EXPECT_EQ(0, receiver.waitForExit());
    }
    {
        // After a restart (the service list kept, the stick still in), blue launches "/reader",
        // which reads the stored text back: its TestVariable is true, so its TestEvent link quits
        // it.
        ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
        ASSERT_TRUE(receiver.started());
        ReceiverOutputOnFailure dump{receiver};
        std::string handle;
        ASSERT_NO_FATAL_FAILURE(bootInItsScene(receiver, false, handle));
        ASSERT_TRUE(receiver.waitFor("receiver/events: device connected read-write: ", 60, 0));
        size_t from = receiver.mark();
        ASSERT_TRUE(press(receiver, pcremote::kBlue, "mheg_link: link DSM://s/keys.mhg 3 fires: event UserInput source 0 data 103 (1 actions)\n", from))
            << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_action: ReadPersistent DSM://reader 0: true\n", 60, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_action: TestVariable DSM://reader 1: true\n", 60, from)) << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://reader 4 fires: event TestEvent source 1 data true (1 actions)\n", 60, from))
            << receiver.seen().substr(from);
        EXPECT_TRUE(receiver.waitFor("mheg_application: DSM://reader quits (Quit)\n", 60, from)) << receiver.seen().substr(from);
        // And the boot application comes back.
        EXPECT_TRUE(receiver.waitFor(kBooted + handle + "\n", 120, from)) << receiver.seen().substr(from);

        receiver.type("STANDBY\n");
        EXPECT_EQ(0, receiver.waitForExit());
    }
}

}  // namespace mhegcarouselonairtest
