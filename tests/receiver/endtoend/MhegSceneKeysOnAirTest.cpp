// Key links of a crafted MHEG scene and the identification screens, seen on the running receiver's
// screen. tests/mheg/engine/onair_scene_keys_apps.py encodes a boot application "/a" that goes to
// "/s/one.mhg" (input register 4, where the colour keys, the arrows and the digits reach the
// engine): red stops its rectangle, green runs a second one, blue goes to "/s/two.mhg", which has
// one rectangle and no key links. tests/support/mheg_carousel.py writes them as an object carousel
// on a multiplex of our own. With the test UI's plane given to the engine, the screen saved after
// each key (read with PIL) shows what the link changed; in "/s/two.mhg" the hidden sequence up,
// up, down, down, left, right shows the identification screen (black with white text in its
// 520 x 330 box at 100, 100), the seventh key, 0, the WhoAmI response in its place (its text
// traced), and a key that continues no sequence removes it.
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mhegscenekeysonairtest {

class MhegSceneKeysOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_scene_keys_apps.py"));
    }

    // A rectangle's check for the PIL peer: its box scaled, its line and fill colours and its pen
    // scaled by 109/72.
    static std::string rect(const Box& box, const std::string& line, const std::string& fill, int pen) {
        return "rect:" + pil(box) + ":" + line + ":" + fill + ":" + std::to_string(pen * 109 / 72);
    }
    static std::string gone(const Box& box, const std::string& colour) { return " gone:" + pil(box) + ":" + colour; }

    // The key goes to the engine, where no link takes it.
    static bool untaken(ReceiverProcess& receiver, int key) {
        size_t from;
        return press(receiver, key, ": no link takes it\n", from);
    }
};

TEST_F(MhegSceneKeysOnAir, EachKeyLinkChangesTheScreenAndTheHiddenKeysShowTheIdentificationAndWhoAmIScreens) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_event=4,mheg_link=3,mheg_action=4,mheg_identity=4");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheCraftedScene(receiver, "DSM://s/one.mhg", " scene DSM://s/one.mhg register 4 "));
    size_t from = receiver.mark();

    const Box first = scaled(61, 40, 100, 50), second = scaled(400, 100, 120, 80), third = scaled(40, 460, 160, 80);
    const std::string peer = visiblesPeer();
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-one.png", peer, rect(first, "ffffff", "ff0000", 4) + gone(second, "ff00ff")));

    // Red stops the first rectangle: it leaves the screen.
    ASSERT_TRUE(press(receiver, pcremote::kRed, "mheg_link: link DSM://s/one.mhg 1 fires: event UserInput source 0 data 100 (1 actions)\n", from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("mheg_action: Stop DSM://s/one.mhg 10: true\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-red.png", peer, "gone:" + pil(first) + ":ff0000" + gone(first, "ffffff") + gone(second, "ff00ff")));
    // Green runs the second: it comes.
    ASSERT_TRUE(press(receiver, pcremote::kGreen, "mheg_link: link DSM://s/one.mhg 2 fires: event UserInput source 0 data 101 (1 actions)\n", from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("mheg_action: Run DSM://s/one.mhg 11: true\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-green.png", peer, rect(second, "ffff00", "ff00ff", 2) + gone(first, "ff0000")));
    // Blue goes to the second scene, which is drawn in place of the first.
    ASSERT_TRUE(press(receiver, pcremote::kBlue, "mheg_link: link DSM://s/one.mhg 3 fires: event UserInput source 0 data 103 (1 actions)\n", from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM://s/two.mhg: done (", 60, from)) << receiver.seen().substr(from);
    std::string line;
    ASSERT_TRUE(waitForState(receiver, "2", line, " scene DSM://s/two.mhg register 4 ")) << line;
    EXPECT_EQ((std::vector<std::string>{"MHEG visibles DSM://s/two.mhg 20 Rectangle running scene 40,460 160x80 osd " + osd(third) +
                                            " line ffffff00 fill ff00c000 width 4",
                                        "MHEG visibles: 1 visibles"}),
              visibles(receiver));
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-two.png", peer,
                             rect(third, "ffff00", "00c000", 4) + gone(second, "ff00ff") + gone(first, "ff0000")));

    // The identification screen's box: (100, 100) to (620, 430) of scene space on the plane.
    const Box screen = scaled(100, 100, 520, 330);
    from = receiver.mark();
    for (int key : {pcremote::kUp, pcremote::kUp, pcremote::kDown, pcremote::kDown, pcremote::kLeft, pcremote::kRight})
        ASSERT_TRUE(untaken(receiver, key)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("mheg_identity: identification screen shown\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("mheg_identity: it reads: ReceiverIdentifier(0): ", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor(" |  | Press 0 for MHEG-5 \"WhoAmI\" response...\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-identification.png", peer, "text:" + pil(screen) + ":000000 " + rect(third, "ffff00", "00c000", 4)));

    // The seventh key of the sequence, 0: the WhoAmI response in its place, the engine's two
    // identifiers after the receiver's, and no universal profile under the UK profile.
    from = receiver.mark();
    ASSERT_TRUE(untaken(receiver, 0)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("mheg_identity: WhoAmI response shown\n", 60, from)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("mheg_identity: it reads: WhoAmI response: |  | \"", 60, from)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("\"\n", 10, from));
    {
        size_t at = receiver.seen().find("mheg_identity: it reads: WhoAmI response: ", from);
        const std::string said = receiver.seen().substr(at, receiver.seen().find('\n', at) - at);
        // The receiver's identifier, the engine's two with the same version digits, the software
        // download's (its file name and the software version).
        static const std::regex who(R"(mheg_identity: it reads: WhoAmI response: \|  \| "\S+ MHGZQT(\d{3}) DSMZQT\1 \S+")");
        EXPECT_TRUE(std::regex_match(said, who)) << said;
        EXPECT_EQ(std::string::npos, said.find("UEPDTG106")) << said;
    }
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-whoami.png", peer, "text:" + pil(screen) + ":000000 " + rect(third, "ffff00", "00c000", 4)));

    // A key that continues no sequence removes it; the scene stays.
    from = receiver.mark();
    ASSERT_TRUE(untaken(receiver, 1)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("mheg_identity: identification screen removed\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(screenPasses(receiver, "mheg-keys-removed.png", peer, rect(third, "ffff00", "00c000", 4) + gone(screen, "ffffff")));
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
}

}  // namespace mhegscenekeysonairtest
