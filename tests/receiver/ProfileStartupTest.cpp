// The receiver loads the PC product's profiles from its root folder at start-up.
#include "tests/receiver/ReceiverProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Gives each test a root folder of its own under /tmp, with a partition list that holds only its
// heading line. No profile is there until a test calls install, which has to happen before the
// ReceiverProcess is made, since the receiver loads its profiles at start-up.
class ProfileStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X's, so this has to be a writable array and
        // not a pointer to the literal.
        char folder[] = "/tmp/quolt-receiver-root-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        root = folder;
        profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
        // The kernel's flash partition list of a box, which start-up reads.
        std::string command = "mkdir -p '" + root + "/proc' && printf 'dev:    size   erasesize  name\\n' > '" + root + "/proc/mtd'";
        ASSERT_EQ(0, system(command.c_str()));
    }
    // The receiver is a local of the test body, so its destructor has run before the folder is
    // removed.
    void TearDown() override {
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
    void install(const char* name) {
        std::string command = "mkdir -p '" + profiles + "' && cp '" + QUOLT_PC_PROFILE_IMAGES + "/" + name + ".bin' '" +
                              profiles + "/'";
        ASSERT_EQ(0, system(command.c_str()));
    }

    std::string root;
    std::string profiles;
};

}  // namespace

TEST_F(ProfileStartup, LoadsAndAttachesThePcProfiles) {
    install("hwprofile");
    install("swprofile");
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    // Only swprofile is waited for. The checks below search the output seen by then, so they rely
    // on hwprofile's lines having been logged earlier.
    ASSERT_TRUE(receiver.waitFor("profile swprofile attached\n")) << receiver.seen();
    for (const char* name : {"hwprofile", "swprofile"}) {
        std::string path = profiles + "/" + name + ".bin";
        EXPECT_NE(std::string::npos, receiver.seen().find("ZAZ_PROFILE INFO: loadProfile() \nLoad file " + path + "\n"));
        EXPECT_NE(std::string::npos, receiver.seen().find("ZAZ_PROFILE INFO: loadProfile() Loaded from " + path + ", size "));
        EXPECT_NE(std::string::npos, receiver.seen().find(std::string("profile ") + name + " attached"));
    }
    EXPECT_EQ(std::string::npos, receiver.seen().find("ERROR")) << receiver.seen();
    EXPECT_TRUE(receiver.waitFor("testtool > "));
}

// install is not called here, so even the folder that would hold the profiles does not exist.
TEST_F(ProfileStartup, WithoutProfileFilesTheReceiverSaysSoAndRunsOn) {
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    // Each profile is looked for on its own, and each missing one is named.
    ASSERT_TRUE(receiver.waitFor("Profile file " + profiles + "/hwprofile.bin doesn't exist!\n")) << receiver.seen();
    ASSERT_TRUE(receiver.waitFor("Profile file " + profiles + "/swprofile.bin doesn't exist!\n")) << receiver.seen();
    EXPECT_TRUE(receiver.waitFor("testtool > ")) << receiver.seen();
}
