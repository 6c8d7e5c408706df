// The MHEG client in the running receiver with the test UI (tests/receiver/testui), on the UK
// capture with its MHEG application (service 4352, "BBC NEWS") beside a second multiplex. Start-up
// makes the client; once its resources are wanted (the test UI's "mheg_request", as the DSM-CC
// host asks on a service with an MHEG application), MHEG is on at the control API and the UI has
// given its plane back, the client holds its audio, OSD and video devices and takes the keys
// first; the MHEG engine, running without an application, takes none: every key reaches the UI
// unchanged. With an engine table that writes what it is given, remote keys reach it as their
// host key ids and then the UI; "MHEG 0"
// at the console (the control API's mhegOff) suspends the engine and gives everything back, "MHEG
// 1" takes it again. The engine's OSD lock answers while the client holds the MHEG plane and 0
// once it has given it back: a block drawn between lock and unlock shows at its place on the saved
// screen (read with PIL), nothing else changes, and while the engine keeps the lock the UI's
// request for its plane waits until the unlock; its video start of the presented service keeps the broadcast's video PID and one of another
// multiplex is refused; the splash still picture loads as MPEG-2 and shows, and fails as type 1.
#include "tests/receiver/endtoend/MhegOnAir.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace mhegclientonairtest {

class MhegClientOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        std::string streams = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' && cp '" + streams + "uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + streams +
                             "au-dvbt-abcnews-hbbtv.ts' '" + root + "/broadcast/'")
                                .c_str()));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=4000000 file=uk-dvbt-bbcnews-mheg-hbbtv.ts\n"
               "T 514000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=4000000 file=au-dvbt-abcnews-hbbtv.ts\n";
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }

    static std::string state(ReceiverProcess& receiver) {
        size_t from = receiver.mark();
        receiver.type("ui mheg_state\n");
        if (!receiver.waitFor("test ui: mheg_state: ", 60, from)) return "<no answer>";
        size_t at = receiver.seen().find("test ui: mheg devices ", from);
        if (at == std::string::npos) return "<no state>";
        size_t end = receiver.seen().find('\n', at);
        return receiver.seen().substr(at + 22, end - at - 22);
    }

    static long number(ReceiverProcess& receiver, const std::string& query) {
        ReceiverProcess::Reply reply;
        if (!receiver.query(query, reply) || reply.items.empty()) return -1;
        return reply.number(0);
    }

    // A key of the simulated remote (RC-5 command); true when the UI wrote the expected code.
    static bool press(ReceiverProcess& receiver, const std::string& command, int code, size_t& from) {
        from = receiver.mark();
        receiver.type("ir_press " + command + "\n");
        return receiver.waitFor("test ui: key " + std::to_string(code) + "\n", 60, from);
    }

    // Saves display 0 as name (kept among the test's screens) until the OSD peer's check of it
    // ("<check> <file> <arguments>") holds, for at most a minute: the display shows a composition
    // once its flip has passed a vertical sync. The file's path, or "" when the check never held.
    std::string screenWhere(ReceiverProcess& receiver, const std::string& name, const std::string& check, const std::string& arguments) {
        std::string inRoot = "/" + name;
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            unlink((root + inRoot).c_str());
            size_t from = receiver.mark();
            receiver.type("screen_png " + inRoot + "\n");
            if (!receiver.waitFor("display 0 saved as ", 60, from)) return "";
            if (system(("mkdir -p '" + std::string(QUOLT_UI_ON_AIR_SCREENS) + "' && cp '" + root + inRoot + "' '" + kept + "'").c_str()) != 0)
                return "";
            if (check.empty() || runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", check + " " + kept + " " + arguments)) return kept;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return "";
    }
};

TEST_F(MhegClientOnAir, TheClientTakesItsDevicesAndKeysWhileKeysStillReachTheUiAndMhegOffGivesThemBack) {
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
    EXPECT_EQ(std::string::npos, receiver.seen().find("absent: MHEGClient"));
    // The MHEG engine installs its entry points as it starts with the DSM-CC engine.
    EXPECT_EQ(std::string::npos, receiver.seen().find("absent: MHEG engine entry points"));
    EXPECT_EQ(std::string::npos, receiver.seen().find("absent: MHEG engine (MHEG_ calls recorded"));
    ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 60, 0));
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    receiver.type("SERVICE 801\n");
    ASSERT_TRUE(receiver.waitForReply("rt_gsn", "BBC NEWS", 120));
    ASSERT_TRUE(receiver.waitForReply("rt_gvidpid", "501", 120));

    // The UI holds its plane; MHEG on, its resources wanted; then the UI gives its plane back.
    ASSERT_TRUE(ui(receiver, "osd"));
    ASSERT_TRUE(ui(receiver, "mheg_request"));
    receiver.type("MHEG 1\n");
    ASSERT_TRUE(receiver.waitFor("MHEG 1\n", 60, 0));
    ASSERT_TRUE(ui(receiver, "osd_release"));
    EXPECT_EQ("held, key client yes", state(receiver));

    // The engine without an application takes no key: every key reaches the UI unchanged.
    size_t from = 0;
    EXPECT_TRUE(press(receiver, "1", 513, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(press(receiver, "2", 514, from)) << receiver.seen().substr(from);

    // An engine that writes what it is given: the keys reach it as host key ids, then the UI.
    ASSERT_TRUE(ui(receiver, "mheg_engine"));
    struct Key {
        const char* rc5;
        int code;
        int host;
    };
    // The PC remote's RC-5 commands (profile/pc/hwprofile.txt): "3", "red", "up", "text".
    for (const Key& key : {Key{"3", 515, 3}, Key{"107", 529, 17}, Key{"80", 522, 10}, Key{"60", 527, 16}}) {
        EXPECT_TRUE(press(receiver, key.rc5, key.code, from)) << receiver.seen().substr(from);
        EXPECT_NE(std::string::npos, receiver.seen().find("test ui: mheg engine key " + std::to_string(key.host) + "\n", from))
            << key.code << ": " << receiver.seen().substr(from);
    }

    // The engine draws between lock and unlock while the client holds the MHEG plane: its
    // 1280 x 720 plane shows full screen on display 0 (1920 x 1080), so the block at (200, 100)-
    // (300, 150) is (300, 150)-(450, 225) there, its edges blended by the scaler. The screen to
    // compare with is taken once the UI's red quarter has gone from it (its plane given back; a
    // screen saved before the composition that followed still showed it under load).
    std::string before = screenWhere(receiver, "mheg-osd-before.png", "pixel", "1440 810 0000ff");
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(ui(receiver, "mheg_osd"));
    std::string block = screenWhere(receiver, "mheg-osd-block.png", "inside", "302 152 448 223 00ff00");
    EXPECT_FALSE(block.empty()) << "the block is not on the screen";
    if (!block.empty())
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", "same-outside " + before + " " + block + " 298 148 452 227"));
    ASSERT_TRUE(ui(receiver, "mheg_osd_clear"));
    EXPECT_FALSE(screenWhere(receiver, "mheg-osd-cleared.png", "same-outside " + before, "0 0 0 0").empty()) << "the block stays";

    // While the engine keeps the lock, the UI's request for its plane waits: the screen stays as
    // it was and the UI has not taken the plane by the time the screen is saved. Once the engine
    // unlocks, its block shows and the UI takes its plane, drawing its red quarter.
    ASSERT_TRUE(ui(receiver, "mheg_osd_hold"));
    ASSERT_TRUE(ui(receiver, "osd_from_thread"));
    EXPECT_FALSE(screenWhere(receiver, "mheg-osd-held.png", "same-outside " + before, "0 0 0 0").empty());
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: osd taken")) << "the UI took its plane while the engine held the lock";
    from = receiver.mark();
    ASSERT_TRUE(ui(receiver, "mheg_osd_release"));
    EXPECT_TRUE(receiver.waitFor("test ui: osd taken: done\n", 60, from)) << receiver.seen().substr(from);
    // The UI's quarter comes last: once it shows, the block shows beside it.
    std::string both = screenWhere(receiver, "mheg-osd-ui.png", "quarter", "ff0000");
    EXPECT_FALSE(both.empty());
    if (!both.empty())
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", "inside " + both + " 302 152 448 223 00ff00"));
    ASSERT_TRUE(ui(receiver, "mheg_osd_clear"));
    ASSERT_TRUE(ui(receiver, "osd_release"));
    EXPECT_EQ("held, key client yes", state(receiver));

    // Video start of the presented service, default tag: the broadcast's video goes on.
    EXPECT_TRUE(ui(receiver, "mheg_video"));
    EXPECT_EQ(501, number(receiver, "rt_gvidpid"));
    EXPECT_FALSE(ui(receiver, "mheg_video_other")) << "another multiplex's service is refused";
    EXPECT_EQ(501, number(receiver, "rt_gvidpid"));

    // The still picture: MPEG-2 loads and shows; as type 1 it fails.
    EXPECT_FALSE(ui(receiver, "mheg_iframe 1"));
    EXPECT_TRUE(ui(receiver, "mheg_iframe 2"));

    // mhegOff: the engine is suspended and everything goes; mhegOn takes it again.
    from = receiver.mark();
    receiver.type("MHEG 0\n");
    EXPECT_TRUE(receiver.waitFor("test ui: mheg engine suspend\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_EQ("free, key client no", state(receiver));
    EXPECT_FALSE(ui(receiver, "mheg_osd")) << "without the plane the lock answers 0";
    EXPECT_TRUE(press(receiver, "4", 516, from)) << receiver.seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver.seen().find("test ui: mheg engine key 4\n", from)) << "no key offered to a suspended engine";
    from = receiver.mark();
    receiver.type("MHEG 1\n");
    EXPECT_TRUE(receiver.waitFor("test ui: mheg engine resume\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_EQ("held, key client yes", state(receiver));
}

}  // namespace mhegclientonairtest
