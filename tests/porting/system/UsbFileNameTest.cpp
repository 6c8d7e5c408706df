// Names that come from a USB drive are names, never commands: a file called a'b;$(touch x) is
// copied, renamed and deleted like any other and nothing else happens.
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_profile_data.h"
#include "porting/system/zaz_system_command.h"

#include "PortingTestSupport.h"


namespace {

const std::string kName = "a'b;$(touch x)";

class UsbFileNameTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        ASSERT_EQ(0, getcwd(m_cwd, sizeof m_cwd) == nullptr ? -1 : 0);
        // A shell that ran the name would make "x" here.
        ASSERT_EQ(0, chdir(m_root.c_str()));
        zaz_fs_set_initialised(true);
        plugFatDisk("sdb", 1);
        ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
        writeFile("/dev/sdb1/update/" + kName, "from usb");
    }
    void TearDown() override {
        EXPECT_EQ(0, chdir(m_cwd));
        PortingRootTest::TearDown();
    }

    // Every "x" anywhere in the root folder.
    std::vector<std::string> strayFiles() {
        std::string listing = path("/../stray-" + std::to_string(getpid()));
        std::string command = "find '" + m_root + "' -name x > '" + listing + "'";
        EXPECT_EQ(0, system(command.c_str()));
        std::ifstream in(listing);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) found.push_back(line);
        unlink(listing.c_str());
        return found;
    }

    char m_cwd[4096];
};

TEST_F(UsbFileNameTest, AFileNamedLikeACommandIsCopiedRenamedAndDeleted) {
    const std::string spec = "0,a:/update/" + kName;

    // Copies of the folder, of the file into the box and of the service list.
    makeFolder("/copy");
    EXPECT_EQ(0, ZAZ_FsCopyDirectory("0,a:/update", path("/copy").c_str()));
    EXPECT_EQ("from usb", readFile("/copy/update/" + kName));
    makeFolder("/tree");
    EXPECT_TRUE(zaz_system_command_cp(path("/dev/sdb1/update").c_str(), path("/tree").c_str()));
    EXPECT_EQ("from usb", readFile("/tree/update/" + kName));
    makeFolder("/root/rootfs_rarely_rw/preset");
    EXPECT_EQ(0, ZAZ_FsCopySatcoDXFromUSBToBox(spec.c_str()));
    EXPECT_EQ("from usb", readFile(std::string("/root/") + ZAZ_PRESET_SERVICE_LIST));

    testing::internal::CaptureStdout();
    writeFile("/root/rootfs_frequent_rw/browser/" + kName, "in the box");
    EXPECT_EQ(0, copyFileFromUsbToFlash("0,a:/update", kName.c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("from usb", readFile("/root/rootfs_frequent_rw/browser/" + kName));
    EXPECT_EQ("in the box", readFile("/dev/sdb1/update/profile_backup/" + kName));

    // Found, renamed and deleted through the file interface.
    std::unique_ptr<ZAZ_FsStatBuffer> info(new ZAZ_FsStatBuffer);
    ZAZ_FsFindHandle search = nullptr;
    ASSERT_EQ(0, ZAZ_FsFindFirstFile("0,a:/update/a*", info.get(), &search));
    EXPECT_EQ(kName, info->shortName);
    ZAZ_FsFindClose(search);
    EXPECT_EQ(0, ZAZ_RenameFile(spec.c_str(), (spec + ".old").c_str()));
    EXPECT_EQ("from usb", readFile("/dev/sdb1/update/" + kName + ".old"));
    EXPECT_EQ(0, ZAZ_FsDeleteFile((spec + ".old").c_str()));
    EXPECT_FALSE(exists("/dev/sdb1/update/" + kName + ".old"));
    EXPECT_EQ(0, ZAZ_FsEmptyAndDeleteDirectory("0,a:/update"));
    EXPECT_FALSE(exists("/dev/sdb1/update"));

    // And nothing else happened.
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_TRUE(toolCalls().empty());
}

TEST_F(UsbFileNameTest, ANameThatWouldLeaveItsFolderIsRefused) {
    writeFile("/root/rootfs_frequent_rw/secret", "box only");
    testing::internal::CaptureStdout();
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/update", "../secret"));
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/update", ""));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(exists("/dev/sdb1/update/profile_backup"));
    EXPECT_EQ("box only", readFile("/root/rootfs_frequent_rw/secret"));
    EXPECT_EQ(13, ZAZ_FsDeleteFile("0,a:/../../root/rootfs_frequent_rw/secret"));
    std::unique_ptr<ZAZ_FsStatBuffer> info(new ZAZ_FsStatBuffer);
    EXPECT_EQ(7, ZAZ_FsStatFile("0,a:/../../root/rootfs_frequent_rw/secret", info.get()));
    EXPECT_EQ("box only", readFile("/root/rootfs_frequent_rw/secret"));
}

}  // namespace
