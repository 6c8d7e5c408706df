// Subtitles on the running receiver: after a scan of the demo broadcast, the service with DVB
// subtitles is watched; the viewer's "SUBTOSDON" starts its subtitle stream (rt_gsubpid) and the
// broadcast's bar appears on the screen, scaled from the 720 x 576 subtitle display to the
// output; "SUBTOSDOFF" takes it away again, and the test console's "SETSUBTSOURCE 1" and
// "SETSUBTSOURCE 0" do the same; a crafted display set whose display is 2 x 2 is dropped and the
// next good one shown. The screens are read with PIL and kept as artefacts.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

// Rewrites the first display set of each loop of the subtitle PID that shows the bar (the second
// packet of the PID that starts a PES) in the multiplex file: the same PTS and page version, a
// display definition of 2 x 2 and the region enlarged to the whole 720 x 576 screen at (0, 0).
// The count of packets rewritten.
unsigned craftTinyDisplaySets(const std::string& path, unsigned pid) {
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return 0;
    std::vector<unsigned char> ts;
    unsigned char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) ts.insert(ts.end(), buffer, buffer + n);
    unsigned seen = 0, rewritten = 0;
    for (size_t at = 0; at + 188 <= ts.size(); at += 188) {
        unsigned char* p = &ts[at];
        if (p[0] != 0x47 || (((p[1] & 0x1Fu) << 8) | p[2]) != pid || (p[1] & 0x40) == 0) continue;
        size_t pes = (p[3] & 0x20) != 0 ? 5u + p[4] : 4u;
        if (pes + 30 > 188 || p[pes + 3] != 0xBD) continue;
        if (seen++ % 16 != 1) continue;
        const unsigned char* pts = p + pes + 9;
        unsigned char version = p[pes + 14 + 2 + 6 + 1] & 0xF0;
        std::vector<unsigned char> data = {0x20, 0x00,
                                           // display definition: 2 x 2, no window
                                           0x0F, 0x14, 0x00, 0x01, 0x00, 0x05, 0x07, 0x00, 0x01, 0x00, 0x01,
                                           // page composition: acquisition point, region 0 at (0, 0)
                                           0x0F, 0x10, 0x00, 0x01, 0x00, 0x08, 0x05, uint8_t(version | 1 << 2 | 0x03), 0x00, 0xFF,
                                           0x00, 0x00, 0x00, 0x00,
                                           // region 0: 720 x 576, 4-bit, filled with code 7
                                           0x0F, 0x11, 0x00, 0x01, 0x00, 0x0A, 0x00, uint8_t(version | 0x08), 0x02, 0xD0, 0x02, 0x40,
                                           uint8_t(2 << 5 | 2 << 2), 0x00, 0x00, uint8_t(7 << 4),
                                           // end of display set, end of PES data
                                           0x0F, 0x80, 0x00, 0x01, 0x00, 0x00, 0xFF};
        std::vector<unsigned char> packet = {0x00, 0x00, 0x01, 0xBD, 0x00, 0x00, 0x84, 0x80, 0x05, pts[0], pts[1], pts[2], pts[3], pts[4]};
        packet.insert(packet.end(), data.begin(), data.end());
        packet[4] = uint8_t((packet.size() - 6) >> 8);
        packet[5] = uint8_t(packet.size() - 6);
        size_t adaptation = 188 - 4 - 1 - packet.size();
        std::fill(p + 4, p + 188, 0xFF);
        p[3] = uint8_t(0x30 | (p[3] & 0x0F));
        p[4] = uint8_t(adaptation);
        p[5] = 0x00;
        std::copy(packet.begin(), packet.end(), p + 5 + adaptation);
        ++rewritten;
    }
    bool written = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(ts.data(), 1, ts.size(), file) == ts.size();
    return std::fclose(file) == 0 && written ? rewritten : 0;
}

}  // namespace

// A broadcast display set whose display definition is 2 x 2 under a region of the whole screen
// (its scaling once asked for 172 GB, and the receiver ended on std::bad_alloc) is dropped: the
// receiver keeps running and shows the next good display set.
TEST_F(SubtitlesOnAir, ADisplaySetThatWouldScaleBeyondTheScreenIsDroppedAndTheNextShown) {
    const char* levels = getenv("QUOLT_TRACE_LEVELS");
    std::string saved = levels != nullptr ? levels : "";
    setenv("QUOLT_TRACE_LEVELS", "subtitle/subtitler=2", 1);
    const demobroadcast::Multiplex& mux = demobroadcast::demoPlan().multiplexes[0];
    ASSERT_GT(craftTinyDisplaySets(root + "/broadcast/" + mux.fileName(), service.subtitlePid), 0u);
    ReceiverProcess receiver(root);
    if (levels != nullptr) setenv("QUOLT_TRACE_LEVELS", saved.c_str(), 1);
    else unsetenv("QUOLT_TRACE_LEVELS");
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    receiver.type("SERVICE " + std::to_string(service.lcn) + "\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gvidpid", "0", 60));
    size_t before = receiver.seen().size();
    receiver.type("SUBTOSDON\n");
    ASSERT_TRUE(receiver.waitFor("display definition of 2 x 2 would scale beyond the OSD: display set dropped", 180, before))
        << receiver.seen().substr(before);
    EXPECT_TRUE(barBecomes(receiver, true, "subtitles_after_tiny_display.png"));
    ReceiverProcess::Reply reply;
    EXPECT_TRUE(receiver.query("rt_gsubpid", reply)) << "the receiver still answers";
    EXPECT_EQ(std::string::npos, receiver.seen().find("bad_alloc"));
}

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
