// Replacing a browser-folder file from a simulated USB drive, keeping a backup of the current one.
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_profile_data.h"

#include "PortingTestSupport.h"

namespace {

class UsbStartupFileTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_fs_set_initialised(true);
        plugFatDisk("sdb", 1);
        ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
        makeFolder("/dev/sdb1/update");
        writeFile("/root/rootfs_frequent_rw/browser/startup.url", "http://old");
    }

    std::string run(const char* folder, const char* name, int* result) {
        testing::internal::CaptureStdout();
        *result = zaz_CopyFromUsbUrlStartupFile(folder, name);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(UsbStartupFileTest, TheDrivesFileReplacesTheBoxesAfterABackup) {
    writeFile("/dev/sdb1/update/startup.url", "http://new");
    int result = -1;
    std::string out = run("0,a:/update", "startup.url", &result);
    EXPECT_EQ(0, result);
    EXPECT_EQ("http://new", readFile("/root/rootfs_frequent_rw/browser/startup.url"));
    EXPECT_EQ("http://old", readFile("/dev/sdb1/update/profile_backup/startup.url"));
    const std::string prefix = "ZAZ_PROFILE INFO: copyFileFromUsbToFlash() ";
    const std::string backup = path("/mnt/sdb1/update/profile_backup");
    EXPECT_EQ(prefix + "'" + backup + "' file created successfully.\n" + prefix +
                  "startup.url: file copied to '" + path("/root/rootfs_frequent_rw/browser") + " successfully.\n" +
                  prefix + "'" + path("/mnt/sdb1/update/startup.url") + "' file updated successfully.\n",
              out);

    // The backup folder exists now.
    out = run("0,a:/update", "startup.url", &result);
    EXPECT_EQ(0u, out.find(prefix + "'" + backup + "' file already exist - return code [0]\n")) << out;
}

TEST_F(UsbStartupFileTest, AFileMissingOnTheDriveOnlyMakesTheBackup) {
    int result = -1;
    std::string out = run("0,a:/update", "startup.url", &result);
    EXPECT_EQ(1, result);  // the status query's code
    EXPECT_EQ("http://old", readFile("/root/rootfs_frequent_rw/browser/startup.url"));
    EXPECT_EQ("http://old", readFile("/dev/sdb1/update/profile_backup/startup.url"));
    EXPECT_EQ(std::string::npos, out.find("updated"));

    // Nothing to back up either: reported, and the operation goes on.
    out = run("0,a:/update", "absent.url", &result);
    EXPECT_EQ(1, result);
    EXPECT_NE(std::string::npos, out.find("absent.url: file copy to " + path("/root/rootfs_frequent_rw/browser") +
                                          " failed - return code [256]\n"))
        << out;
}

TEST_F(UsbStartupFileTest, AFailedUpdateCopyGivesThirteen) {
    writeFile("/dev/sdb1/update/startup.url", "http://new");
    // The browser folder is missing: its file cannot be written.
    std::string command = "rm -rf '" + path("/root/rootfs_frequent_rw/browser") + "'";
    ASSERT_EQ(0, system(command.c_str()));
    int result = -1;
    std::string out = run("0,a:/update", "startup.url", &result);
    EXPECT_EQ(13, result);
    EXPECT_NE(std::string::npos, out.find("'" + path("/mnt/sdb1/update/startup.url") + "' file update failed - return code ["))
        << out;
}

}  // namespace
