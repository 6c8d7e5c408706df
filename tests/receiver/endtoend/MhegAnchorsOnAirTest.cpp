// Hypertext anchors, a slider and a text's content read before the text goes, at the simulated
// remote in the running receiver. tests/mheg/engine/onair_anchor_apps.py encodes a boot
// application "/a" that goes to its scene "/s/anchors.mhg" (input register 4): once it runs, it
// reads text 3's content into variable 4, unloads the text and compares the variable with "Hello"
// (link 40 fires when it still holds it); hypertext 1 (anchors "one" and "two", no wrap)
// interacts. Down and up walk its anchors (FocusMoved, link 10); down at the last one fires
// "rec://htext/bot" (link 11); select fires the focused anchor's data, and "one" hands the
// interaction to the horizontal slider 2 (0 to 10 at 5, link 12), which steps with right and left
// only (SliderValueChanged, link 20) until select completes it (link 21).
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mheganchorsonairtest {

class MhegAnchorsOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_anchor_apps.py"));
    }

    static std::string fires(int link, const std::string& event) {
        return "mheg_link: link DSM://s/anchors.mhg " + std::to_string(link) + " fires: event " + event + " (";
    }
};

TEST_F(MhegAnchorsOnAir, ArrowsWalkTheAnchorsSelectFiresTheirDataAndTheSliderStepsAlongItsOrientation) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_action=4,mheg_application=3");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheCraftedScene(receiver, "DSM://s/anchors.mhg",
                                                  " profile 0 uk_106_mheg_profile application DSM://a scene DSM://s/anchors.mhg register 4 "));

    // The variable kept its own copy of the content once the text was unloaded.
    EXPECT_TRUE(receiver.waitFor("mheg_action: TestVariable DSM://s/anchors.mhg 4: true", 10, 0));
    EXPECT_TRUE(receiver.waitFor(fires(40, "TestEvent source 4 data true"), 10, 0));

    size_t from = 0;
    EXPECT_TRUE(press(receiver, pcremote::kDown, fires(10, "FocusMoved source 1 data 2"), from)) << receiver.seen().substr(from);
    EXPECT_TRUE(press(receiver, pcremote::kDown, fires(11, "AnchorFired source 1 data \"rec://htext/bot\""), from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(press(receiver, pcremote::kUp, fires(10, "FocusMoved source 1 data 1"), from)) << receiver.seen().substr(from);
    EXPECT_TRUE(press(receiver, pcremote::kSelect, fires(12, "AnchorFired source 1 data \"one\""), from)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("mheg_action: SetInteractionStatus DSM://s/anchors.mhg 2: true", 10, from)) << receiver.seen().substr(from);

    const size_t sliding = from;
    EXPECT_TRUE(press(receiver, pcremote::kRight, fires(20, "SliderValueChanged source 2 data 6"), from)) << receiver.seen().substr(from);
    EXPECT_TRUE(press(receiver, pcremote::kLeft, fires(20, "SliderValueChanged source 2 data 5"), from)) << receiver.seen().substr(from);
    // Up and down are not along a horizontal slider: the next left goes on from 5.
    receiver.type("ir_press " + std::to_string(pcremote::kUp) + "\n");
    receiver.type("ir_press " + std::to_string(pcremote::kDown) + "\n");
    EXPECT_TRUE(press(receiver, pcremote::kLeft, fires(20, "SliderValueChanged source 2 data 4"), from)) << receiver.seen().substr(from);
    EXPECT_TRUE(press(receiver, pcremote::kSelect, fires(21, "InteractionCompleted source 2 data 0"), from)) << receiver.seen().substr(from);
    std::vector<std::string> steps;
    const std::string head = "mheg_link: link DSM://s/anchors.mhg 20 fires: event SliderValueChanged source 2 data ";
    for (size_t at = receiver.seen().find(head, sliding); at != std::string::npos; at = receiver.seen().find(head, at + 1))
        steps.push_back(receiver.seen().substr(at + head.size(), receiver.seen().find(' ', at + head.size()) - at - head.size()));
    EXPECT_EQ((std::vector<std::string>{"6", "5", "4"}), steps) << receiver.seen().substr(sliding);
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key", 0)) << "the keys are the engine's";
    // The hypertext drawn at its box; the unloaded text gone; the slider's thumb at 4 of 0 to 10,
    // left of the middle of its box (177,375 356x25 on the plane).
    EXPECT_TRUE(screenPasses(receiver, "mheg-anchors.png", visiblesPeer(),
                             "text:177,125,711,50:000080 gone:177,500,356,50:000080 gone:340,375,193,25:ffffff"));
}

}  // namespace mheganchorsonairtest
