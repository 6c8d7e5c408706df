// Multi-tap letters typed at the simulated remote into an MHEG entry field of the running
// receiver. tests/mheg/engine/onair_multitap_apps.py encodes a boot application "/a" that goes to
// its scene "/s/letters.mhg" (input register 4), whose entry field of input type alpha interacts
// from the start; when select ends the interaction, the scene reads the field's text and fires
// link 31 when it is "adbdc", 32 when it is "23223222". The keys 2 3 2 2 3 2 2 2, pressed at once
// (each within the multi-tap time-out of the one before): under the UK profile, which types digits
// only, they give "23223222". The UK HD profile 6 allows alphabetic entry: once it is selected and
// the application has started again under it, the same keys give "adbdc": a press of 2 after
// another key types "a", a further press of 2 puts "b", then "c", in its place.
#include "tests/receiver/endtoend/MhegOnAir.h"

namespace mhegmultitaponairtest {

class MhegMultitapOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_multitap_apps.py"));
    }

    // The scene's link for the text held in `source` (3 "adbdc", 4 "23223222"), in the scene's
    // group as the application names it ("DSM:" under the UK profile, "hybrid:" under the HD one).
    static std::string textLink(const std::string& scene, int source) {
        return "mheg_link: link " + scene + " " + std::to_string(28 + source) + " fires: event TestEvent source " + std::to_string(source) +
               " data true";
    }

    // Types the keys, each once the field has taken the one before (the engine's transition
    // queue holds four keys), then select. The field's lines, one per key ("key 2 types 'b' in
    // place of the last, text 'adb'"), then the text as the scene's links found it ("adbdc",
    // "23223222" or "neither"); "no answer" where the engine did not come back.
    static std::vector<std::string> typeTheKeys(ReceiverProcess& receiver, const std::string& scene) {
        std::vector<std::string> lines;
        const std::string head = "mheg_entryfield: " + scene + " 1: ";
        for (int key : {2, 3, 2, 2, 3, 2, 2, 2}) {
            const size_t pressed = receiver.mark();
            receiver.type("ir_press " + std::to_string(key) + "\n");
            if (!receiver.waitFor(head + "key " + std::to_string(key) + " ", 60, pressed)) return {"no answer"};
            const size_t at = receiver.seen().find(head, pressed) + head.size();
            if (!receiver.waitFor("\n", 10, at)) return {"no answer"};
            lines.push_back(receiver.seen().substr(at, receiver.seen().find('\n', at) - at));
        }
        const size_t from = receiver.mark();
        receiver.type("ir_press " + std::to_string(pcremote::kSelect) + "\n");
        // The completion's link reads the text and compares it twice, with "adbdc" and with
        // "23223222"; the comparison that holds raises the TestEvent whose link fires (after the
        // link's actions, so after the second comparison's line).
        if (!receiver.waitFor("mheg_action: TestVariable " + scene + " 4: ", 60, from)) return {"no answer"};
        const std::string event = " fires: event TestEvent source ";
        if (!receiver.waitFor(event, 60, from)) {
            lines.push_back("neither");
            return lines;
        }
        if (!receiver.waitFor("\n", 10, receiver.seen().find(event, from))) return {"no answer"};
        const std::string seen = receiver.seen();
        if (seen.find(textLink(scene, 3), from) != std::string::npos) lines.push_back("adbdc");
        else if (seen.find(textLink(scene, 4), from) != std::string::npos) lines.push_back("23223222");
        else lines.push_back("neither");
        return lines;
    }
};

// The receiver's multi-tap time-out while it lives.
struct MultitapTimeout {
    explicit MultitapTimeout(const char* ms) { setenv("QUOLT_MHEG_MULTITAP_MS", ms, 1); }
    ~MultitapTimeout() { unsetenv("QUOLT_MHEG_MULTITAP_MS"); }
};

TEST_F(MhegMultitapOnAir, TheKeysTypeDigitsUnderTheUkProfileAndLettersInPlaceUnderTheHdProfile) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_action=4,mheg_application=3,mheg_entryfield=4");
    // Each key is pressed once the field has taken the one before: on a loaded machine that may
    // be more than the 1.5 s of the multi-tap time-out, which the keys are meant to fall within.
    MultitapTimeout longTimeout("600000");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheCraftedScene(receiver, "DSM://s/letters.mhg",
                                                  " profile 0 uk_106_mheg_profile application DSM://a scene DSM://s/letters.mhg register 4 "));

    // The UK profile: the field takes digits whatever its input type.
    size_t from = receiver.mark();
    EXPECT_EQ((std::vector<std::string>{"key 2 types '2', text '2'", "key 3 types '3', text '23'", "key 2 types '2', text '232'",
                                        "key 2 types '2', text '2322'", "key 3 types '3', text '23223'", "key 2 types '2', text '232232'",
                                        "key 2 types '2', text '2322322'", "key 2 types '2', text '23223222'", "23223222"}),
              typeTheKeys(receiver, "DSM://s/letters.mhg"))
        << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key", from)) << "the keys are the engine's";

    // The HD profile: the application quits and boots again from its default source, "hybrid:".
    const size_t selected = receiver.mark();
    const std::string answer = mhegonair::mhegProfile(receiver, 6);
    ASSERT_EQ(0u, answer.find("MHEG profile 6: selected, supported yes, reports 0 ")) << answer;
    const std::string hd = "hybrid://s/letters.mhg";
    ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo " + hd + ": done (", 120, selected)) << receiver.seen().substr(selected);
    std::string line;
    ASSERT_TRUE(waitForState(receiver, "2", line, " profile 6 uk_106_t2_mheg_profile application hybrid://a scene " + hd + " register 4 "))
        << line;
    from = receiver.mark();
    EXPECT_EQ((std::vector<std::string>{"key 2 types 'a', text 'a'", "key 3 types 'd', text 'ad'", "key 2 types 'a', text 'ada'",
                                        "key 2 types 'b' in place of the last, text 'adb'", "key 3 types 'd', text 'adbd'",
                                        "key 2 types 'a', text 'adbda'", "key 2 types 'b' in place of the last, text 'adbdb'",
                                        "key 2 types 'c' in place of the last, text 'adbdc'", "adbdc"}),
              typeTheKeys(receiver, hd))
        << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key", from)) << "the keys are the engine's";
    EXPECT_TRUE(screenPasses(receiver, "mheg-multitap.png", visiblesPeer(), "text:177,250,534,75:000080"));
}

}  // namespace mhegmultitaponairtest
