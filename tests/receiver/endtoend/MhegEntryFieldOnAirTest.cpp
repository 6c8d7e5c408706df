// An MHEG entry field typed into at the simulated remote. tests/mheg/engine/onair_entry_apps.py
// encodes a boot application "/a" that goes to its scene "/s/entry.mhg" (input register 4, where
// the digits and select reach the engine), whose numeric entry field of at most three characters
// interacts from the start; tests/support/mheg_carousel.py writes them as an object carousel on a
// multiplex of our own. With the test UI's plane given to the engine: the digits 1, 2, 3 go into
// the field, the third fills it (EntryFieldFull once), the fourth is refused; the field is drawn
// white on dark blue with its text and cursor (the screen read with PIL); select ends the
// interaction (InteractionCompleted).
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mhegentryfieldonairtest {

class MhegEntryFieldOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_entry_apps.py"));
    }
};

TEST_F(MhegEntryFieldOnAir, DigitsAtTheRemoteFillTheFieldOnceAndSelectEndsIt) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_action=4");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheCraftedScene(receiver, "DSM://s/entry.mhg", " scene DSM://s/entry.mhg register 4 "));

    const std::string full = "mheg_link: link DSM://s/entry.mhg 20 fires: event EntryFieldFull source 1 data 0 (1 actions)\n";
    size_t from = receiver.mark();
    for (int digit : {1, 2, 3}) receiver.type("ir_press " + std::to_string(digit) + "\n");
    ASSERT_TRUE(receiver.waitFor(full, 60, from)) << receiver.seen().substr(from);
    // The field with its digits and the cursor after them: its box (100, 200, 300 x 60 in scene
    // space) on the 1280x720 plane, dark blue around the glyphs.
    EXPECT_TRUE(screenPasses(receiver, "mheg-entry-field.png", visiblesPeer(), "text:177,250,534,75:000080"));
    // The fourth digit is refused: the field stays full, nothing fires again.
    size_t fourth = receiver.mark();
    receiver.type("ir_press 4\n");
    receiver.type("ir_press " + std::to_string(pcremote::kSelect) + "\n");
    ASSERT_TRUE(receiver.waitFor("mheg_link: link DSM://s/entry.mhg 21 fires: event InteractionCompleted source 1 data 0 (1 actions)\n", 60,
                                 fourth))
        << receiver.seen().substr(fourth);
    EXPECT_EQ(receiver.seen().find(full, from), receiver.seen().rfind(full)) << "EntryFieldFull once";
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key", from)) << "the digits are the engine's";
    EXPECT_TRUE(screenPasses(receiver, "mheg-entry-field-done.png", visiblesPeer(), "text:177,250,534,75:000080"));
}

}  // namespace mhegentryfieldonairtest
