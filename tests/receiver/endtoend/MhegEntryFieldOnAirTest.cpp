// An MHEG entry field typed into at the simulated remote. tests/mheg/engine/onair_entry_apps.py
// encodes a boot application "/a" that goes to its scene "/s/entry.mhg" (input register 4, where
// the digits and select reach the engine), whose numeric entry field of at most three characters
// interacts from the start; tests/support/mheg_carousel.py writes them as an object carousel on a
// multiplex of our own. With the test UI's plane given to the engine: the digits 1, 2, 3 go into
// the field, the third fills it (EntryFieldFull once), the fourth is refused; the field is drawn
// white on dark blue with its text and cursor (the screen read with PIL); select ends the
// interaction (InteractionCompleted).
#include "tests/receiver/endtoend/DemoAppOnAir.h"

namespace mhegentryfieldonairtest {

class MhegEntryFieldOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        const std::string source = QUOLT_SOURCE_DIR;
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' '" + root + "/carousel'").c_str()));
        ASSERT_TRUE(runPythonPeer(source + "/tests/mheg/engine/onair_entry_apps.py", "'" + source + "/tools' '" + root + "/carousel'"));
        ASSERT_TRUE(runPythonPeer(source + "/tests/support/mheg_carousel.py",
                                  "--zlib --service-id 0x1234 --name 'MHEG TEST' '" + root + "/carousel' '" + root + "/broadcast/mheg.ts'"));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=1000000 file=mheg.ts\n";
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }

    static bool ui(ReceiverProcess& receiver, const std::string& what) {
        size_t from = receiver.mark();
        receiver.type("ui " + what + "\n");
        return receiver.waitFor("test ui: " + what + ": done\n", 60, from);
    }

    // Scans, selects the crafted service by its handle and waits for its scene; MHEG on, the UI's
    // plane given up, until the engine runs with the scene's register.
    static void bootInTheScene(ReceiverProcess& receiver) {
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 120, 0));
        ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 120, 0));
        receiver.type("SCAN\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
        static const std::regex listed(R"((\d+): -?\d+\. 'MHEG TEST' - sid\(1234\))");
        std::string handle;
        for (int attempt = 0; attempt < 40 && handle.empty(); ++attempt) {
            size_t from = receiver.mark();
            receiver.type("DUMPSL\n");
            if (receiver.waitFor("'MHEG TEST'", 5, from)) {
                std::string tail = receiver.seen().substr(from);
                std::smatch m;
                if (std::regex_search(tail, m, listed)) handle = m[1];
            }
            if (handle.empty()) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        ASSERT_FALSE(handle.empty());
        size_t from = receiver.mark();
        receiver.type("SERVICE " + handle + "\n");
        ASSERT_TRUE(receiver.waitFor("mheg_scene: TransitionTo DSM://s/entry.mhg: done (", 120, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(ui(receiver, "osd"));
        ASSERT_TRUE(ui(receiver, "mheg_request"));
        receiver.type("MHEG 1\n");
        ASSERT_TRUE(receiver.waitFor("MHEG 1\n", 60, 0));
        ASSERT_TRUE(ui(receiver, "osd_release"));
        for (int attempt = 0; attempt < 120; ++attempt) {
            from = receiver.mark();
            receiver.type("MHEG state\n");
            if (receiver.waitFor("MHEG state: state ", 60, from) && receiver.waitFor(" overflow ", 10, from) &&
                receiver.seen().find("MHEG state: state 2 ", from) != std::string::npos &&
                receiver.seen().find(" scene DSM://s/entry.mhg register 4 ", from) != std::string::npos)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        FAIL() << "the engine does not run the scene";
    }

    // Whether the screen, saved as `name` and kept among the test's screens, passes the PIL peer's
    // checks within half a minute.
    bool screenPasses(ReceiverProcess& receiver, const std::string& name, const std::string& checks) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        const std::string peer = std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/mheg_visibles.py";
        for (int round = 0; round < 30; ++round) {
            if (round > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
            size_t from = receiver.mark();
            receiver.type("screen_png /" + name + "\n");
            if (!receiver.waitFor(" saved as ", 60, from)) return false;
            if (system(("cp '" + root + "/" + name + "' '" + QUOLT_UI_ON_AIR_SCREENS + "/" + name + "'").c_str()) != 0) return false;
            if (runPythonPeer(peer, root + "/" + name + " " + checks)) return true;
        }
        return false;
    }

    std::string root;
};

TEST_F(MhegEntryFieldOnAir, DigitsAtTheRemoteFillTheFieldOnceAndSelectEndsIt) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_action=4");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheScene(receiver));

    const std::string full = "mheg_link: link DSM://s/entry.mhg 20 fires: event EntryFieldFull source 1 data 0 (1 actions)\n";
    size_t from = receiver.mark();
    for (int digit : {1, 2, 3}) receiver.type("ir_press " + std::to_string(digit) + "\n");
    ASSERT_TRUE(receiver.waitFor(full, 60, from)) << receiver.seen().substr(from);
    // The field with its digits and the cursor after them: its box (100, 200, 300 x 60 in scene
    // space) on the 1280x720 plane, dark blue around the glyphs.
    EXPECT_TRUE(screenPasses(receiver, "mheg-entry-field.png", "text:177,250,534,75:000080"));
    // The fourth digit is refused: the field stays full, nothing fires again.
    size_t fourth = receiver.mark();
    receiver.type("ir_press 4\n");
    receiver.type("ir_press " + std::to_string(pcremote::kSelect) + "\n");
    ASSERT_TRUE(receiver.waitFor("mheg_link: link DSM://s/entry.mhg 21 fires: event InteractionCompleted source 1 data 0 (1 actions)\n", 60,
                                 fourth))
        << receiver.seen().substr(fourth);
    EXPECT_EQ(receiver.seen().find(full, from), receiver.seen().rfind(full)) << "EntryFieldFull once";
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: key", from)) << "the digits are the engine's";
    EXPECT_TRUE(screenPasses(receiver, "mheg-entry-field-done.png", "text:177,250,534,75:000080"));
}

}  // namespace mhegentryfieldonairtest
