// Subtitles on the running receiver: after a scan of the demo broadcast, the service with DVB
// subtitles is watched; the viewer's "SUBTOSDON" starts its subtitle stream (rt_gsubpid) and the
// broadcast's bar appears on the screen, scaled from the 720 x 576 subtitle display to the
// output; "SUBTOSDOFF" takes it away again, and the test console's "SETSUBTSOURCE 1" and
// "SETSUBTSOURCE 0" do the same. The screens are read with PIL and kept as artefacts.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class SubtitlesOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        for (const demobroadcast::Service& s : demobroadcast::demoPlan().multiplexes[0].services) {
            if (s.subtitlePid != 0) service = s;
        }
        ASSERT_NE(0u, service.subtitlePid) << "the demo broadcast's first multiplex has no service with subtitles";
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
    }

    // Saves the screen as name (kept in the build tree) and asks PIL whether the pixel in the
    // middle of the bar, (360, 500) of the 720 x 576 subtitle display scaled to the screen, has
    // the colour.
    bool barPixelIs(ReceiverProcess& receiver, const std::string& name, const char* rgb) {
        std::string inRoot = "/" + name;
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        unlink((root + inRoot).c_str());
        receiver.type("screen_png " + inRoot + "\n");
        // The file is written whole under a temporary name and then renamed, or written in one
        // go: wait until PIL can read it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (system(("/usr/bin/python3 -c \"from PIL import Image; Image.open('" + root + inRoot + "').load()\" 2>/dev/null").c_str()) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (system(("cp '" + root + inRoot + "' '" + kept + "'").c_str()) != 0) return false;
        return runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", "scaled-pixel " + kept + " 360 500 720 576 " + rgb);
    }

    // Saves screens until the bar shows (shown true) or is gone (false), or two minutes pass: the
    // broadcast shows it every other display set, and a console command runs after it is typed.
    bool barBecomes(ReceiverProcess& receiver, bool shown, const std::string& name) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (barPixelIs(receiver, name, "FFFFFF") == shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return false;
    }

    std::string root;
    demobroadcast::Service service;
};

}  // namespace

TEST_F(SubtitlesOnAir, TheViewerSwitchesTheWatchedServicesSubtitlesOnAndOff) {
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    EXPECT_EQ(std::string::npos, receiver.seen().find("absent: SolvaneDVBSubtitler"));
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    receiver.type("SERVICE " + std::to_string(service.lcn) + "\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gvidpid", "0", 60));
    // Off at first: no stream runs, nothing on the screen.
    ReceiverProcess::Reply reply;
    ASSERT_TRUE(receiver.query("rt_gsubpid", reply));
    ASSERT_FALSE(reply.items.empty());
    EXPECT_EQ("8192", reply.items[0]);

    receiver.type("SUBTOSDON\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gsubpid", "8192", 60));
    ASSERT_TRUE(receiver.query("rt_gsubpid", reply));
    EXPECT_EQ(std::to_string(service.subtitlePid), reply.items[0]);
    EXPECT_TRUE(barBecomes(receiver, true, "subtitles_on.png"));

    receiver.type("SUBTOSDOFF\n");
    EXPECT_TRUE(barBecomes(receiver, false, "subtitles_off.png"));

    // The test console's subtitle source: the first source shows the bar again, "0" (no
    // source) takes it away.
    receiver.type("SETSUBTSOURCE 1\n");
    EXPECT_TRUE(barBecomes(receiver, true, "subtitles_source_first.png"));
    receiver.type("SETSUBTSOURCE 0\n");
    EXPECT_TRUE(barBecomes(receiver, false, "subtitles_source_none.png"));
}
