// Start-up over OSD plane tables other than the PC's, run as the program: the simulated box's
// capability file (<root>/sys/quolt/osd_capability) gives the porting layer's plane rows, and
// start-up either completes with them (a plane the middleware does not manage, 0x100, beside the
// managed ones; a CLUT8 plane, which gets the system monitor) or stops where the rows cannot be
// managed.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace osdcapabilitystartuptest {

class OsdCapabilityStartup : public ::testing::Test {
protected:
    void SetUp() override {
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
        std::string images = QUOLT_PC_PROFILE_IMAGES;
        run("mkdir -p '" + profiles + "' '" + root + "/proc' '" + root + "/sys/quolt' && printf 'dev:    size   erasesize  name\\n' > '" +
            root + "/proc/mtd'");
        run("cp '" + images + "/hwprofile.bin' '" + images + "/swprofile.bin' '" + profiles + "/'");
    }

    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

    // Runs the receiver over the rows until start-up ends; what it wrote up to then.
    std::string startUpWith(const std::string& rows) {
        std::ofstream(root + "/sys/quolt/osd_capability") << rows;
        ReceiverProcess receiver(root);
        EXPECT_TRUE(receiver.started());
        EXPECT_TRUE(receiver.waitFor("slx/startup: start-up ")) << receiver.seen();
        EXPECT_TRUE(receiver.waitFor("\n", 60, receiver.seen().find("slx/startup: start-up "))) << receiver.seen();
        return receiver.seen();
    }

    std::string root;
};

const char kComplete[] = "slx/startup: start-up complete\n";
const char kNoMonitor[] = "no CLUT8 OSD plane: no system monitor";

TEST_F(OsdCapabilityStartup, RowsStartUpCanManageComplete) {
    struct Case {
        const char* what;
        const char* rows;
        const char* read;  // what the porting layer says of the file
        bool systemMonitor;
    };
    const Case cases[] = {
        {"a plane the middleware does not manage before the managed ones, and a CLUT8 group",
         "# count model width height purpose\n"
         "1 2 1280 720 0x100\n"
         "1 2 1280 720 0x21   # UI and browser\n"
         "1 2 1280 720 0x12\n"
         "1 0 720 576 0x0C    # teletext and subtitles, 8-bit\n",
         "OSD capability: 4 plane rows from ", true},
        {"a managed plane whose purpose has a bit outside 0x2FF beside 0x100", "1 2 1280 720 0x501\n1 1 720 576 0x1E\n",
         "OSD capability: 2 plane rows from ", false},
        {"a file with a line that is no row keeps the built-in rows", "1 2 1280 720 one\n",
         "/sys/quolt/osd_capability line 1 is not a plane row", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string seen = startUpWith(c.rows);
        size_t complete = seen.find(kComplete);
        ASSERT_NE(std::string::npos, complete) << seen;
        EXPECT_NE(std::string::npos, seen.find(c.read)) << seen;
        // The note comes, or not, before start-up ends.
        EXPECT_EQ(!c.systemMonitor, seen.find(kNoMonitor) < complete) << seen;
    }
}

TEST_F(OsdCapabilityStartup, RowsStartUpCannotManageStopIt) {
    struct Case {
        const char* what;
        const char* rows;
        const char* reason;
    };
    const char* unmanageable = "the OSD planes the porting layer reports cannot be managed";
    const Case cases[] = {
        {"no plane", "# none\n", "the porting layer reports no OSD plane"},
        {"a plane without a surface", "0 2 1280 720 1\n1 2 1280 720 2\n", unmanageable},
        {"a plane without a purpose", "1 2 1280 720 0\n1 2 1280 720 3\n", unmanageable},
        {"a purpose bit outside 0x2FF without 0x100", "1 2 1280 720 0x401\n1 2 1280 720 2\n", unmanageable},
        {"a purpose bit on two planes", "1 2 1280 720 3\n1 2 1280 720 0x22\n", unmanageable},
        {"no plane for the UI", "1 2 1280 720 2\n1 2 1280 720 0x1C\n", "there is no OSD plane for the UI"},
        {"more surfaces than the OSD has", "1 2 1280 720 1\n5 2 1280 720 2\n", "an OSD resource manager did not initialise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string seen = startUpWith(c.rows);
        EXPECT_NE(std::string::npos, seen.find(std::string("slx/standardsettop: start-up stops: ") + c.reason + "\n")) << seen;
        EXPECT_NE(std::string::npos, seen.find("slx/startup: start-up stopped\n")) << seen;
    }
}

}  // namespace osdcapabilitystartuptest
