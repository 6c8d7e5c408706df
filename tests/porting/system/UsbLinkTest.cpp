// Symbolic links on a USB drive (an ext2 stick simulated as a folder with links): every open,
// copy, rename and removal of a name on the drive stays inside it, a link leading out is refused
// with the code a ".." gets, and links that stay inside still work. Each case runs with openat2
// and with the walk that older kernels use.
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_fs_beneath.h"
#include "porting/system/zaz_profile_data.h"

#include "PortingTestSupport.h"

#include <functional>
#include <memory>

namespace {

class UsbLinkTest : public PortingRootTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_fs_beneath_walk_only(GetParam());
        zaz_fs_set_initialised(true);
        PlatPartition ext2[] = {{1, "ext2", 1000, false}};
        ASSERT_TRUE(plat_plug_disk("sdb", 1000, ext2, 1));
        ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));

        // The box's own files.
        writeFile("/root/rootfs_frequent_rw/secret", "box secret");
        writeFile("/root/rootfs_frequent_rw/victims/victim", "box file");
        writeFile("/root/rootfs_frequent_rw/browser/link.url", "http://box");
        writeFile("/root/rootfs_frequent_rw/browser/good.url", "http://old");

        // The stick: links out of it, absolute and relative, and links that stay inside.
        link(path("/root/rootfs_frequent_rw"), "/dev/sdb1/abs");
        link("../../root/rootfs_frequent_rw", "/dev/sdb1/rel");
        link("abs", "/dev/sdb1/chain");
        writeFile("/dev/sdb1/real/file", "stick file");
        link("real", "/dev/sdb1/inside");
        link(path("/root/rootfs_frequent_rw/secret"), "/dev/sdb1/update/link.url");
        link("../real/file", "/dev/sdb1/update/good.url");
        link("loop", "/dev/sdb1/loop");
    }

    void TearDown() override {
        zaz_fs_beneath_walk_only(false);
        // The box's files are untouched whatever the case did.
        EXPECT_EQ("box secret", readFile("/root/rootfs_frequent_rw/secret"));
        EXPECT_EQ("box file", readFile("/root/rootfs_frequent_rw/victims/victim"));
        PortingRootTest::TearDown();
    }

    void link(const std::string& target, const std::string& boxPath) {
        makeFolder(boxPath.substr(0, boxPath.rfind('/')));
        ASSERT_EQ(0, symlink(target.c_str(), path(boxPath).c_str())) << boxPath;
    }

    bool linkExists(const std::string& boxPath) const {
        struct stat info;
        return lstat(path(boxPath).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
};

int openRead(const char* specification) {
    ZAZ_FsHandle handle = nullptr;
    int result = ZAZ_FsOpenFile(specification, ZAZ_FS_OPEN_READ, &handle);
    if (handle != nullptr) ZAZ_FsCloseFile(handle);
    return result;
}

int openWrite(const char* specification) {
    ZAZ_FsHandle handle = nullptr;
    int result = ZAZ_FsOpenFile(specification, ZAZ_FS_OPEN_TRUNCATE, &handle);
    if (handle != nullptr) {
        uint32_t count = 0;
        ZAZ_FsWrite(handle, "stick!", 6, &count);
        ZAZ_FsCloseFile(handle);
    }
    return result;
}

int status(const char* specification) {
    std::unique_ptr<ZAZ_FsStatBuffer> info(new ZAZ_FsStatBuffer);
    return ZAZ_FsStatFile(specification, info.get());
}

// What the test hook of ZAZ_FsOpenFile does between the check and the open: the checked file and
// a checked folder become links to the box's own.
std::string g_swapFile;
std::string g_swapFolder;
std::string g_boxFile;
std::string g_boxFolder;

void swapInLinks(const char*) {
    unlink(g_swapFile.c_str());
    EXPECT_EQ(0, symlink(g_boxFile.c_str(), g_swapFile.c_str()));
    EXPECT_EQ(0, system(("rm -rf '" + g_swapFolder + "'").c_str()));
    EXPECT_EQ(0, symlink(g_boxFolder.c_str(), g_swapFolder.c_str()));
}

// A link swapped in between the check of a name and its open leads nowhere: the open resolves the
// name beneath the drive's folder itself.
TEST_P(UsbLinkTest, ALinkSwappedInAfterTheCheckIsNotFollowedOut) {
    struct Case {
        const char* name;
        int (*open)(const char*);
    } cases[] = {{"0,a:/swap/file", openRead}, {"0,a:/swap/file", openWrite}, {"0,a:/swapped/victim", openRead},
                 {"0,a:/swapped/victim", openWrite}};
    g_swapFile = path("/dev/sdb1/swap/file");
    g_swapFolder = path("/dev/sdb1/swapped");
    g_boxFile = path("/root/rootfs_frequent_rw/secret");
    g_boxFolder = path("/root/rootfs_frequent_rw/victims");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("/dev/sdb1/swap/file", "stick file");
        writeFile("/dev/sdb1/swapped/victim", "stick file");
        zaz_fs_set_checked_hook(swapInLinks);
        EXPECT_NE(ZAZ_FS_OK, c.open(c.name));
        zaz_fs_set_checked_hook(nullptr);
        unlink(g_swapFile.c_str());
        unlink(g_swapFolder.c_str());
    }
    // Without a swap the same names open.
    writeFile("/dev/sdb1/swap/file", "stick file");
    EXPECT_EQ(ZAZ_FS_OK, openRead("0,a:/swap/file"));
}

// Every file function on a name through a link out of the drive gets what the same name with
// ".." gets, and that is a refusal.
TEST_P(UsbLinkTest, ALinkOutOfTheDriveIsRefusedLikeDotDot) {
    struct Case {
        const char* what;
        std::function<int(const char* name)> run;  // the name below the box's frequently written folder
    };
    auto onDrive = [](const char* prefix, const char* name) { return std::string("0,a:/") + prefix + name; };
    const Case cases[] = {
        {"open for reading", [&](const char* n) { return openRead(n); }},
        {"open for writing", [&](const char* n) { return openWrite(n); }},
        {"status", [&](const char* n) { return status(n); }},
        {"file deletion", [&](const char* n) { return ZAZ_FsDeleteFile(n); }},
        {"directory deletion", [&](const char* n) { return ZAZ_FsDeleteDirectory(n); }},
        {"tree removal", [&](const char* n) { return ZAZ_FsEmptyAndDeleteDirectory(n); }},
        {"directory made", [&](const char* n) { return ZAZ_FsCreateDirectory(n); }},
        {"rename from", [&](const char* n) { return ZAZ_RenameFile(n, "0,a:/taken"); }},
        {"rename to", [&](const char* n) { return ZAZ_RenameFile("0,a:/real/file", n); }},
        {"copy to memory",
         [&](const char* n) {
             char buffer[32];
             uint32_t count = 0;
             return ZAZ_FsCopyFileToMemory(buffer, sizeof buffer, n, &count);
         }},
        {"copy from memory",
         [&](const char* n) {
             uint32_t count = 0;
             return ZAZ_FsCopyMemoryToFile("stick!", 6, n, &count);
         }},
        {"tree copy from", [&](const char* n) { return ZAZ_FsCopyDirectory(n, "0,a:/copied"); }},
        {"tree copy to", [&](const char* n) { return ZAZ_FsCopyDirectory("0,a:/real", n); }},
        {"access", [&](const char* n) { return ZAZ_FsCheckAccess(n, 0); }},
    };
    const char* names[] = {"secret", "victims/victim", "victims", "victims/new"};
    const char* links[] = {"abs/", "rel/", "chain/", "update/../abs/"};
    for (const Case& c : cases) {
        for (const char* name : names) {
            int dotDot = c.run(onDrive("../../root/rootfs_frequent_rw/", name).c_str());
            EXPECT_NE(0, dotDot) << c.what << " " << name;
            for (const char* through : links) {
                EXPECT_EQ(dotDot, c.run(onDrive(through, name).c_str())) << c.what << " " << through << name;
            }
        }
        EXPECT_EQ(c.run("0,a:/../x"), c.run("0,a:/loop/x")) << c.what << " through a loop";
    }
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/victims/new"));
    EXPECT_FALSE(exists("/dev/sdb1/taken"));
    EXPECT_FALSE(exists("/dev/sdb1/copied"));
}

// Removals and renames act on a link itself: removing the link "abs" leaves what it points at.
TEST_P(UsbLinkTest, RemovingOrRenamingALinkActsOnTheLinkItself) {
    EXPECT_EQ(0, ZAZ_RenameFile("0,a:/abs", "0,a:/moved"));
    EXPECT_TRUE(linkExists("/dev/sdb1/moved"));
    EXPECT_EQ(0, ZAZ_FsDeleteFile("0,a:/moved"));
    EXPECT_FALSE(linkExists("/dev/sdb1/moved"));
    EXPECT_EQ(0, ZAZ_FsEmptyAndDeleteDirectory("0,a:/rel"));
    EXPECT_FALSE(linkExists("/dev/sdb1/rel"));
    EXPECT_EQ(0, ZAZ_RemoveFromDevice("chain"));
    EXPECT_FALSE(linkExists("/dev/sdb1/chain"));
}

// Links that stay on the drive work as before.
TEST_P(UsbLinkTest, LinksInsideTheDriveAreFollowed) {
    char buffer[32] = {};
    uint32_t count = 0;
    EXPECT_EQ(0, ZAZ_FsCopyFileToMemory(buffer, sizeof buffer - 1, "0,a:/inside/file", &count));
    EXPECT_STREQ("stick file", buffer);
    EXPECT_EQ(0, status("0,a:/update/good.url"));
    EXPECT_EQ(0, ZAZ_FsCopyMemoryToFile("new", 3, "0,a:/inside/written", &count));
    EXPECT_EQ("new", readFile("/dev/sdb1/real/written"));
    EXPECT_EQ(0, ZAZ_RenameFile("0,a:/inside/written", "0,a:/inside/renamed"));
    EXPECT_EQ("new", readFile("/dev/sdb1/real/renamed"));

    // A search finds what lies inside and leaves out what a link out of the drive reaches.
    std::unique_ptr<ZAZ_FsStatBuffer> info(new ZAZ_FsStatBuffer);
    ZAZ_FsFindHandle search = nullptr;
    ASSERT_EQ(0, ZAZ_FsFindFirstFile("0,a:/*/file", info.get(), &search));
    std::vector<std::string> found;
    do {
        found.push_back(info->longName);
    } while (ZAZ_FsFindNextFile(search, info.get()) == 0);
    ZAZ_FsFindClose(search);
    EXPECT_EQ(2u, found.size());  // real/file and inside/file
    EXPECT_EQ(1, ZAZ_FsFindFirstFile("0,a:/*/secret", info.get(), &search));
    EXPECT_EQ(nullptr, search);
    EXPECT_EQ(0, ZAZ_FsDeleteMatchingFiles("0,a:/*/victims"));
    EXPECT_EQ(0, ZAZ_FsDeleteMatchingFiles("0,a:/inside/ren*"));
    EXPECT_FALSE(exists("/dev/sdb1/real/renamed"));
}

// The browser-file update from a drive: a file or backup folder that is a link out of the drive
// is refused before anything is copied, so neither a box file comes in nor the box's file goes
// out onto the drive.
TEST_P(UsbLinkTest, BrowserFileUpdateRefusesLinksOutOfTheDrive) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/update", "../../../root/rootfs_frequent_rw/secret"));
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/update", "link.url"));
    EXPECT_EQ("http://box", readFile("/root/rootfs_frequent_rw/browser/link.url"));
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/update", "link.url"));  // a second call backs up nothing
    EXPECT_FALSE(exists("/dev/sdb1/update/profile_backup"));
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/abs", "link.url"));

    // The backup folder, or the backup file in it, leading out of the drive.
    writeFile("/dev/sdb1/other/link.url", "http://stick");
    link(path("/root/rootfs_frequent_rw/victims"), "/dev/sdb1/other/profile_backup");
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/other", "link.url"));
    writeFile("/dev/sdb1/third/link.url", "http://stick");
    link(path("/root/rootfs_frequent_rw/victims/victim"), "/dev/sdb1/third/profile_backup/link.url");
    EXPECT_EQ(7, copyFileFromUsbToFlash("0,a:/third", "link.url"));
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/victims/link.url"));
    EXPECT_EQ("http://box", readFile("/root/rootfs_frequent_rw/browser/link.url"));

    // A link inside the drive is the drive's file.
    EXPECT_EQ(0, copyFileFromUsbToFlash("0,a:/update", "good.url"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("stick file", readFile("/root/rootfs_frequent_rw/browser/good.url"));
    EXPECT_EQ("http://old", readFile("/dev/sdb1/update/profile_backup/good.url"));
}

// Removal on every drive, the file fetch and the NVRAM copies check the names on the drive too.
TEST_P(UsbLinkTest, DriveWideOperationsStayOnTheDrive) {
    testing::internal::CaptureStdout();
    for (const char* name : {"abs/victims", "abs/victims/", "rel/victims/victim", "chain/victims", "abs/"}) {
        EXPECT_EQ(7, ZAZ_RemoveFromDevice(name)) << name;
        EXPECT_EQ(ZAZ_RemoveFromDevice("../root/rootfs_frequent_rw/victims"), ZAZ_RemoveFromDevice(name)) << name;
    }
    EXPECT_EQ(0, ZAZ_RemoveFromDevice("inside/file"));
    EXPECT_FALSE(exists("/dev/sdb1/real/file"));
    EXPECT_NE(0, ZAZ_GetUpdateFileFromTFTP("127.0.0.1", "abs/secret"));

    // The drive's NVRAM folder a link to a box folder: nothing is written there.
    writeFile("/root/rootfs_frequent_rw/flash_files0.bin", "B0");
    link(path("/root/rootfs_frequent_rw/victims"), "/dev/sdb1/flash_files");
    EXPECT_FALSE(ZAZ_CopyFilesToRemovableDevice());
    EXPECT_FALSE(exists("/root/rootfs_frequent_rw/victims/flash_files0.bin"));
    // A block file on the drive a link to a box file: the box file is not overwritten.
    ASSERT_EQ(0, unlink(path("/dev/sdb1/flash_files").c_str()));
    link(path("/root/rootfs_frequent_rw/victims/victim"), "/dev/sdb1/flash_files/flash_files0.bin");
    EXPECT_FALSE(ZAZ_CopyFilesToRemovableDevice());
    EXPECT_FALSE(ZAZ_CopyFilesFromRemovableDevice());  // only regular files come back
    EXPECT_EQ("B0", readFile("/root/rootfs_frequent_rw/flash_files0.bin"));

    // A crash log's name on the drive a link to a box file: that log is not copied through it.
    writeFile("/mnt/db/backtrace_log.1", "crash 1");
    writeFile("/mnt/db/backtrace_log.2", "crash 2");
    link(path("/root/rootfs_frequent_rw/victims/victim"), "/dev/sdb1/backtrace_log.1");
    EXPECT_TRUE(zaz_CopyCrashLogtoUSB());
    EXPECT_EQ("crash 2", readFile("/dev/sdb1/backtrace_log.2"));
    testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(OpenAt2AndWalk, UsbLinkTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Walk" : "OpenAt2"; });

// The check itself, on a folder of links: what stays inside and what leads out.
TEST(FsBeneathTest, PathsThroughLinksStayOrLeave) {
    char made[] = "/tmp/quolt-beneath-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(made));
    std::string top = made;
    std::string folder = top + "/drive";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_EQ(0, mkdir((folder + "/a").c_str(), 0755));
    ASSERT_EQ(0, mkdir((folder + "/a/b").c_str(), 0755));
    ASSERT_EQ(0, mkdir((top + "/outside").c_str(), 0755));
    struct Link {
        const char* name;
        const char* target;
    } links[] = {{"up", ".."},           {"a/up", ".."},     {"a/b/top", "../.."}, {"a/b/out", "../../.."},
                 {"abs", "/tmp"},        {"loop", "loop"},   {"ping", "pong"},     {"pong", "ping"},
                 {"deep", "a/b/top/a"},  {"dangling", "missing/x"}, {"escape", "a/../../outside"}};
    for (const Link& l : links) ASSERT_EQ(0, symlink(l.target, (folder + "/" + l.name).c_str())) << l.name;

    struct Case {
        const char* path;
        bool followLast;
        bool inside;
    } cases[] = {
        {"/", true, true},         {"/a/b/c", true, true},       {"/a/up/a", true, true},   {"/a/b/top/a/b", true, true},
        {"/deep/b", true, true},   {"/dangling", true, true},    {"/missing/../x", true, true},
        {"/up", true, false},      {"/up/x", false, false},      {"/up", false, true},      {"/up/", false, false},
        {"/up/.", false, false},   {"/a/b/out", true, false},    {"/a/b/out", false, true}, {"/abs/x", true, false},
        {"/loop", true, false},    {"/loop", false, true},       {"/ping/x", true, false},  {"/escape", true, false},
        {"/../drive/a", true, false}, {"/a/../..", true, false}, {"/a/b/top/..", true, false},
    };
    for (bool walk : {false, true}) {
        zaz_fs_beneath_walk_only(walk);
        for (const Case& c : cases) {
            EXPECT_EQ(c.inside, zaz_fs_stays_beneath(folder.c_str(), c.path, c.followLast))
                << c.path << (c.followLast ? " followed" : " as it is") << (walk ? " (walk)" : " (openat2)");
        }
    }
    zaz_fs_beneath_walk_only(false);
    std::string command = "rm -rf '" + top + "'";
    ASSERT_EQ(0, system(command.c_str()));
}

}  // namespace
