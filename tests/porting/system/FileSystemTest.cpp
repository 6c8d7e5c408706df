// The file interface: specification translation, the result codes, reading, writing and seeking,
// searches, tree removal and the copies between memory and files.
#include "porting/system/zaz_filesystem.h"

#include "PortingTestSupport.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

namespace {

class FileSystemTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        // Sets the flag directly, so these tests need no drives and no ZAZ_FileSystemInit. Without
        // it the calls answer 13, as the result code test shows at its end.
        zaz_fs_set_initialised(true);
    }

    // One record for the status and search calls of a test. Each successful call overwrites it, so
    // a name needed later has to be copied out first.
    std::unique_ptr<ZAZ_FsStatBuffer> info{new ZAZ_FsStatBuffer};
};

// A null path marks a specification that must fail; then only the code is compared and the output
// is left unchecked.
struct Translation {
    const char* specification;
    int code;
    const char* path;  // below the root folder, or "=" for the specification itself
};

TEST_F(FileSystemTest, SpecificationsTranslateToTheFixedDisksMountPoints) {
    setFixedDrives(1);
    // On the fixed disk letter a is /mnt/sda1, b is /mnt/sda2 and c is /mnt itself, in either case
    // of the letter. A ".." is kept as written while the path stays below its mount point: /x/../y
    // goes one down and one up. From c, /sda1/../../x goes one down and two up, leaves /mnt and
    // gets 7. A specification without a slash after the colon gets 11, as does an empty slot. Text
    // that lacks the drive form, such as 12,a/x, passes through unchanged.
    static const Translation cases[] = {
        {"0,a:/RECSINFO/RECS.INF", 0, "/mnt/sda1/RECSINFO/RECS.INF"},
        {"0,c:/sda2/x", 0, "/mnt/sda2/x"},
        {"0,b:/", 0, "/mnt/sda2/"},
        {"0,C:/RECS", 0, "/mnt/RECS"},
        {"0,a:/x/../y", 0, "/mnt/sda1/x/../y"},
        {"0,a:", 11, nullptr},
        {"0,a:/../../etc/passwd", 7, nullptr},
        {"0,c:/sda1/../../x", 7, nullptr},
        {"1,a:/x", 11, nullptr},  // slot 1 holds no drive
        {"/tmp/x", 0, "="},
        {"12,a/x", 0, "="},
    };
    for (const Translation& c : cases) {
        // The preset text would show up in the comparison if a call reported success without
        // writing a path.
        char out[ZAZ_FS_PATH_SIZE] = "unchanged";
        EXPECT_EQ(c.code, ZAZ_FsFilespecToPlatformPath(c.specification, out)) << c.specification;
        if (c.path != nullptr) {
            std::string expected = std::string(c.path) == "=" ? c.specification : m_root + c.path;
            EXPECT_EQ(expected, out) << c.specification;
        }
    }
    char out[ZAZ_FS_PATH_SIZE];
    EXPECT_EQ(7, ZAZ_FsFilespecToPlatformPath(nullptr, out));
    // Four bytes are exactly enough for the three letters of sda and the terminating zero.
    char node[4];
    getDiscNode(0, node);
    EXPECT_STREQ("sda", node);
}

TEST_F(FileSystemTest, WithoutAFixedDiskDriveNumbersAreRemovableSlots) {
    // No fixed drive is set, so this sda is a stick in slot 0, and specification number 0 means
    // that slot.
    plugFatDisk("sda", 1);
    ASSERT_TRUE(do_mount(0, "sda1", path("/mnt/sda1").c_str()));
    char out[ZAZ_FS_PATH_SIZE];
    ASSERT_EQ(0, ZAZ_FsFilespecToPlatformPath("0,a:/x", out));
    EXPECT_EQ(m_root + "/mnt/sda1/x", out);
    EXPECT_EQ(0, ZAZ_FsFilespecToPlatformPath("0,q:/x", out));  // the letter does not matter
    EXPECT_EQ(m_root + "/mnt/sda1/x", out);
    // Slot 3 exists but is empty, and 9 lies beyond the slots. Both get 11, so a caller cannot
    // tell them apart by the code.
    EXPECT_EQ(11, ZAZ_FsFilespecToPlatformPath("3,a:/x", out));
    EXPECT_EQ(11, ZAZ_FsFilespecToPlatformPath("9,a:/x", out));
}

// Every result code the callers see, each from a real case.
TEST_F(FileSystemTest, EveryResultCodeComesFromARealCase) {
    // Makes drive 0, letter a, stand for /mnt/sda1, where the files below are placed.
    setFixedDrives(1);
    makeFolder("/mnt/sda1/full");
    writeFile("/mnt/sda1/full/file", "content");
    writeFile("/mnt/sda1/short", "0123456789");
    writeFile("/mnt/sda1/plain", "x");

    struct Case {
        const char* what;
        int code;
        std::function<int()> run;
    };
    // Opens, runs the action and closes again whatever the action returned. If opening fails, its
    // code becomes the result and the action never runs. The result of closing is dropped, so an
    // expected error has to come from the action itself.
    auto readOf = [](const char* specification, int mode, auto action) {
        ZAZ_FsHandle handle = nullptr;
        int opened = ZAZ_FsOpenFile(specification, mode, &handle);
        if (opened != 0) return opened;
        int result = action(handle);
        ZAZ_FsCloseFile(handle);
        return result;
    };
    // The entries only hold functions; nothing runs until the loop below calls them in table
    // order, on the files prepared above.
    const Case cases[] = {
        {"directory made", 0, [] { return ZAZ_FsCreateDirectory("0,a:/made"); }},
        {"status of a missing file", 1, [&] { return ZAZ_FsStatFile("0,a:/missing", info.get()); }},
        {"read-only open of a missing file", 2,
         [] {
             ZAZ_FsHandle handle = nullptr;
             return ZAZ_FsOpenFile("0,a:/missing", ZAZ_FS_OPEN_READ, &handle);
         }},
        {"read past the end", 3,
         [&] {
             return readOf("0,a:/short", ZAZ_FS_OPEN_READ, [](ZAZ_FsHandle h) {
                 char buffer[20];
                 // The file has 10 bytes and 20 are asked for, so the read is short and gives 3
                 // although data arrived.
                 uint32_t count = 0;
                 return ZAZ_FsRead(h, buffer, sizeof buffer, &count);
             });
         }},
        {"read from a directory", 4,
         [&] {
             return readOf("0,a:/full", ZAZ_FS_OPEN_READ, [](ZAZ_FsHandle h) {
                 // Linux lets a directory be opened for reading and fails only at the read, so the
                 // code 4 comes from ZAZ_FsRead and not from the open.
                 char buffer[4];
                 uint32_t count = 0;
                 return ZAZ_FsRead(h, buffer, sizeof buffer, &count);
             });
         }},
        {"write to a file open for reading", 5,
         [&] {
             return readOf("0,a:/short", ZAZ_FS_OPEN_READ, [](ZAZ_FsHandle h) {
                 uint32_t count = 0;
                 return ZAZ_FsWrite(h, "abc", 3, &count);
             });
         }},
        {"seek from origin 3", 7,
         [&] {
             return readOf("0,a:/short", ZAZ_FS_OPEN_READ, [](ZAZ_FsHandle h) { return ZAZ_FsSeek(h, 0, 0, 3); });
         }},
        {"write to a full device", 8,
         [&] {
             // On Linux /dev/full opens normally and fails each write for lack of space. Being an
             // absolute path, it is not translated and reaches the real device.
             return readOf("/dev/full", ZAZ_FS_OPEN_WRITE, [](ZAZ_FsHandle h) {
                 uint32_t count = 0;
                 return ZAZ_FsWrite(h, "abc", 3, &count);
             });
         }},
        {"delete a directory with a file in it", 10, [] { return ZAZ_FsDeleteDirectory("0,a:/full"); }},
        {"directory under a missing parent", 11, [] { return ZAZ_FsCreateDirectory("0,a:/no/such"); }},
        {"directory that exists", 12, [] { return ZAZ_FsCreateDirectory("0,a:/full"); }},
        {"directory over a file", 13, [] { return ZAZ_FsCreateDirectory("0,a:/plain"); }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.run()) << c.what;

    zaz_fs_set_initialised(false);
    EXPECT_EQ(13, ZAZ_FsStatFile("0,a:/short", info.get()));
    // A non-null start value proves that a failing open clears the handle and does not merely
    // leave it alone.
    ZAZ_FsHandle handle = reinterpret_cast<ZAZ_FsHandle>(1);
    EXPECT_EQ(13, ZAZ_FsOpenFile("0,a:/short", 0, &handle));
    EXPECT_EQ(nullptr, handle);
}

TEST_F(FileSystemTest, ReadsWritesSeeksAndTracksThePosition) {
    ZAZ_FsHandle handle = nullptr;
    std::string file = path("/data.bin");
    ASSERT_EQ(0, ZAZ_FsOpenFile(file.c_str(), ZAZ_FS_OPEN_TRUNCATE, &handle));
    uint32_t count = 0;
    // Positions and sizes are 64 bits wide, passed as two 32-bit halves. Starting both at 1 shows
    // that the call really writes the 0 of the high half.
    uint32_t high = 1, low = 1;
    std::string bytes(140, 'a');
    ASSERT_EQ(0, ZAZ_FsWrite(handle, "0123456789", 10, &count));
    EXPECT_EQ(10u, count);
    ASSERT_EQ(0, ZAZ_FsWriteTell(handle, &high, &low));
    EXPECT_EQ(0u, high);
    EXPECT_EQ(10u, low);
    // Writing nothing is a success with a count of 0, and the position stays at 10.
    EXPECT_EQ(0, ZAZ_FsWrite(handle, bytes.data(), 0, &count));
    EXPECT_EQ(0u, count);
    ASSERT_EQ(0, ZAZ_FsWrite(handle, bytes.data(), 130, &count));

    // 100 bytes asked 40 before the end: 40 come, then none.
    ASSERT_EQ(0, ZAZ_FsSeek(handle, 0xFFFFFFFFu, static_cast<uint32_t>(-40), ZAZ_FS_SEEK_END));
    char buffer[100];
    // Code 3 means fewer bytes than asked for, not that none came. Callers must use the count even
    // with this code, or they lose the last 40 bytes of the file.
    EXPECT_EQ(3, ZAZ_FsRead(handle, buffer, 100, &count));
    EXPECT_EQ(40u, count);
    EXPECT_EQ(3, ZAZ_FsRead(handle, buffer, 100, &count));
    EXPECT_EQ(0u, count);
    ZAZ_FsReadTell(handle, &high, &low);
    EXPECT_EQ(140u, low);

    // Position 2 holds '2', and reading it moves on to 3. Two further from there is 5, which holds
    // '5' and leaves 6. Of 140 bytes 134 then remain.
    ASSERT_EQ(0, ZAZ_FsSeek(handle, 0, 2, ZAZ_FS_SEEK_START));
    EXPECT_EQ('2', ZAZ_FsGetC(handle));
    ASSERT_EQ(0, ZAZ_FsSeek(handle, 0, 2, ZAZ_FS_SEEK_CURRENT));
    EXPECT_EQ('5', ZAZ_FsGetC(handle));
    ZAZ_FsReadTell(handle, &high, &low);
    EXPECT_EQ(6u, low);
    uint32_t available = 0;
    ASSERT_EQ(0, ZAZ_FsAvailable(handle, &available));
    EXPECT_EQ(134u, available);
    // Cuts the file to its first four bytes while the position is at 6, beyond the new end.
    EXPECT_EQ(0, ZAZ_FsChangeSize(handle, 0, 4));
    EXPECT_EQ(0, ZAZ_FsFlush(handle));
    EXPECT_EQ(0, ZAZ_FsCloseFile(handle));
    EXPECT_EQ("0123", readFile("/data.bin"));

    uint32_t size = 0;
    EXPECT_EQ(0, ZAZ_FsBytesToRead(&size, file.c_str()));
    EXPECT_EQ(4u, size);
    // A null handle is answered with 7 by each of these calls, without being used.
    EXPECT_EQ(7, ZAZ_FsRead(nullptr, buffer, 1, &count));
    EXPECT_EQ(7, ZAZ_FsCloseFile(nullptr));
    EXPECT_EQ(7, ZAZ_FsAvailable(nullptr, &available));
}

TEST_F(FileSystemTest, OpenModesCreateTruncateAndAppendAsTheTableSays) {
    std::string file = path("/modes");
    ZAZ_FsHandle handle = nullptr;
    uint32_t count = 0;
    // 5 is no known mode; it gives the same 2 as a file that cannot be opened.
    EXPECT_EQ(2, ZAZ_FsOpenFile(file.c_str(), 5, &handle));
    EXPECT_EQ(nullptr, handle);
    // The file does not exist yet, so this mode creates it when opened through ZAZ_FsOpenFile.
    // ZAZ_FsOpenAbsoluteNameFile, tested below, refuses the same mode for a missing file.
    ASSERT_EQ(0, ZAZ_FsOpenFile(file.c_str(), ZAZ_FS_OPEN_WRITE, &handle));
    ZAZ_FsWrite(handle, "abcdef", 6, &count);
    ZAZ_FsCloseFile(handle);
    ASSERT_EQ(0, ZAZ_FsOpenFile(file.c_str(), ZAZ_FS_OPEN_APPEND, &handle));
    ZAZ_FsWrite(handle, "gh", 2, &count);
    ZAZ_FsCloseFile(handle);
    EXPECT_EQ("abcdefgh", readFile("/modes"));
    // Opening for reading and writing keeps the contents and starts at 0, so one byte replaces the
    // 'a' and the rest stays.
    ASSERT_EQ(0, ZAZ_FsOpenFile(file.c_str(), ZAZ_FS_OPEN_READ_WRITE, &handle));
    ZAZ_FsWrite(handle, "X", 1, &count);
    ZAZ_FsCloseFile(handle);
    EXPECT_EQ("Xbcdefgh", readFile("/modes"));
    ASSERT_EQ(0, ZAZ_FsOpenFile(file.c_str(), ZAZ_FS_OPEN_TRUNCATE, &handle));
    ZAZ_FsCloseFile(handle);
    EXPECT_EQ("", readFile("/modes"));
}

// A failed open of a platform path gives no handle and no success.
TEST_F(FileSystemTest, AbsoluteNameOpenReportsFailureWithoutAHandle) {
    // Starts non-null so that the check below shows the failing call clearing it.
    ZAZ_FsHandle handle = reinterpret_cast<ZAZ_FsHandle>(1);
    EXPECT_EQ(2, ZAZ_FsOpenAbsoluteNameFile(path("/missing").c_str(), ZAZ_FS_OPEN_WRITE, &handle));
    EXPECT_EQ(nullptr, handle);
    EXPECT_FALSE(exists("/missing"));  // only mode 3 creates

    // Open fails for another reason than a missing file: a folder opened for writing.
    makeFolder("/folder");
    handle = reinterpret_cast<ZAZ_FsHandle>(1);
    // Linux refuses to open a folder for writing. The code is still 2, so 2 does not always mean
    // that the file is missing.
    EXPECT_EQ(2, ZAZ_FsOpenAbsoluteNameFile(path("/folder").c_str(), ZAZ_FS_OPEN_READ_WRITE, &handle));
    EXPECT_EQ(nullptr, handle);

    ASSERT_EQ(0, ZAZ_FsOpenAbsoluteNameFile(path("/made").c_str(), ZAZ_FS_OPEN_TRUNCATE, &handle));
    ASSERT_NE(nullptr, handle);
    uint32_t count = 0;
    EXPECT_EQ(0, ZAZ_FsWrite(handle, "ok", 2, &count));
    EXPECT_EQ(0, ZAZ_FsCloseFile(handle));
    EXPECT_EQ("ok", readFile("/made"));
}

TEST_F(FileSystemTest, StatFillsTheRecord) {
    writeFile("/d/file.ts", std::string(5000, 'x'));
    ASSERT_EQ(0, ZAZ_FsStatFile(path("/d/file.ts").c_str(), info.get()));
    // Type 1 is a regular file and type 0 a directory, as the second status call shows.
    EXPECT_EQ(1u, info->type);
    EXPECT_EQ(5000u, info->sizeLow);
    EXPECT_EQ(0u, info->sizeHigh);
    EXPECT_STREQ("file.ts", info->shortName);
    EXPECT_STREQ("file.ts", info->longName);
    EXPECT_NE(0u, info->modificationTime);
    // Adding or resizing a field before the name would move it and break callers that read it by
    // its byte position.
    EXPECT_EQ(20u, offsetof(ZAZ_FsStatBuffer, shortName));  // the name from byte 20, as callers read it
    ASSERT_EQ(0, ZAZ_FsStatAbsoluteNameFile(path("/d").c_str(), info.get()));
    EXPECT_EQ(0u, info->type);
    // This form takes only paths that begin with a slash; it does not translate or complete a
    // name.
    EXPECT_EQ(7, ZAZ_FsStatAbsoluteNameFile("noslash", info.get()));
    EXPECT_EQ(7, ZAZ_FsStatAbsoluteNameFile("/dev/null", info.get()));  // neither file nor directory
}

TEST_F(FileSystemTest, SearchesMatchBracketsLiterallyAndEndWithOne) {
    writeFile("/rec/a[1].ts", "1");
    writeFile("/rec/b1.ts", "22");
    writeFile("/rec/c.txt", "333");
    ZAZ_FsFindHandle search = reinterpret_cast<ZAZ_FsFindHandle>(1);
    // No match is code 1 and clears the search handle, so there is nothing to close.
    EXPECT_EQ(1, ZAZ_FsFindFirstFile(path("/rec/*.mpg").c_str(), info.get(), &search));
    EXPECT_EQ(nullptr, search);

    // Only the star is a wildcard. As a shell pattern, [1] would mean the single character 1 and
    // would find b1.ts instead of a[1].ts. Recordings may have brackets in their names, so these
    // must match themselves.
    ASSERT_EQ(0, ZAZ_FsFindFirstFile(path("/rec/*[1].ts").c_str(), info.get(), &search));
    EXPECT_STREQ("a[1].ts", info->shortName);
    EXPECT_EQ(1, ZAZ_FsFindNextFile(search, info.get()));
    EXPECT_EQ(0, ZAZ_FsFindClose(search));

    ASSERT_EQ(0, ZAZ_FsFindFirstFile(path("/rec/*").c_str(), info.get(), &search));
    // The first call has already delivered a match, so it goes into the list before the loop asks
    // for more. Building a string copies the name before the next call overwrites the record.
    std::vector<std::string> names = {info->shortName};
    while (ZAZ_FsFindNextFile(search, info.get()) == 0) names.push_back(info->shortName);
    ZAZ_FsFindClose(search);
    // The order of the matches is not relied on, hence the sort before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a[1].ts", "b1.ts", "c.txt"}), names);
    EXPECT_EQ(13, ZAZ_FsFindFirstFile(path("/rec/*").c_str(), info.get(), nullptr));
    EXPECT_EQ(13, ZAZ_FsFindNextFile(nullptr, info.get()));
    // Closing a null search counts as success, so callers may close without checking, although a
    // null search cannot be continued.
    EXPECT_EQ(0, ZAZ_FsFindClose(nullptr));
}

TEST_F(FileSystemTest, TreeRemovalTakesEverythingButNeverFollowsALink) {
    writeFile("/outside/keep", "precious");
    writeFile("/usb/tree/a/b/file", "1");
    writeFile("/usb/tree/top", "2");
    // The link lies inside the tree and points outside it. Removal must delete the link itself;
    // descending through it would wipe /outside.
    ASSERT_EQ(0, symlink(path("/outside").c_str(), path("/usb/tree/a/escape").c_str()));
    EXPECT_EQ(0, ZAZ_FsEmptyAndDeleteDirectory(path("/usb/tree").c_str()));
    EXPECT_FALSE(exists("/usb/tree"));
    EXPECT_EQ("precious", readFile("/outside/keep"));

    writeFile("/usb/single", "3");
    // A plain file is accepted as well as a folder. The second call finds nothing and gives 1.
    EXPECT_EQ(0, ZAZ_FsEmptyAndDeleteDirectory(path("/usb/single").c_str()));
    EXPECT_EQ(1, ZAZ_FsEmptyAndDeleteDirectory(path("/usb/single").c_str()));

    writeFile("/usb/m1.tmp", "");
    writeFile("/usb/m2.tmp", "");
    // A folder whose name matches the pattern is removed together with its contents, not skipped.
    writeFile("/usb/dir.tmp/x", "");
    writeFile("/usb/other", "");
    EXPECT_EQ(0, ZAZ_FsDeleteMatchingFiles(path("/usb/*.tmp").c_str()));
    EXPECT_FALSE(exists("/usb/m1.tmp"));
    EXPECT_FALSE(exists("/usb/dir.tmp"));
    EXPECT_TRUE(exists("/usb/other"));
    // A pattern without matches is a success here, whereas ZAZ_FsFindFirstFile reports it with 1.
    EXPECT_EQ(0, ZAZ_FsDeleteMatchingFiles(path("/usb/*.none").c_str()));
}

TEST_F(FileSystemTest, FilesAndDirectoriesAreMadeRenamedAndRemoved) {
    setFixedDrives(1);
    makeFolder("/mnt/sda1");
    // 0700 grants nothing to group and others, so a usual umask, which masks only those bits,
    // cannot change the result.
    EXPECT_EQ(0, ZAZ_FsCreateDirectoryWithPermissions("0,a:/dir", 0700));
    struct stat status;
    ASSERT_EQ(0, stat(path("/mnt/sda1/dir").c_str(), &status));
    EXPECT_EQ(0700u, status.st_mode & 0777);
    writeFile("/mnt/sda1/dir/f", "x");
    EXPECT_EQ(0, ZAZ_RenameFile("0,a:/dir/f", "0,a:/dir/g"));
    // The source has already been renamed, so it is missing: code 1.
    EXPECT_EQ(1, ZAZ_RenameFile("0,a:/dir/f", "0,a:/dir/h"));
    // Here g is a file used as a folder within the path, which counts as a bad path, 11, and not
    // as a missing file.
    EXPECT_EQ(11, ZAZ_RenameFile("0,a:/dir/g/x", "0,a:/dir/h"));
    EXPECT_EQ(0, ZAZ_FsCheckAccess("0,a:/dir/g", R_OK));
    // A missing file gives 13 from the access check, but 1 from deletion and renaming.
    EXPECT_EQ(13, ZAZ_FsCheckAccess("0,a:/dir/f", R_OK));
    EXPECT_EQ(0, ZAZ_FsDeleteFile("0,a:/dir/g"));
    EXPECT_EQ(1, ZAZ_FsDeleteFile("0,a:/dir/g"));
    EXPECT_EQ(0, ZAZ_FsDeleteDirectory("0,a:/dir"));
    // A directory that is already gone gives 11, unlike the 1 for a file.
    EXPECT_EQ(11, ZAZ_FsDeleteDirectory("0,a:/dir"));
}

TEST_F(FileSystemTest, CopiesBetweenMemoryAndFiles) {
    setFixedDrives(1);
    makeFolder("/mnt/sda1");
    uint32_t count = 0;
    EXPECT_EQ(0, ZAZ_FsCopyMemoryToFile("hello world", 11, "0,a:/new/data", &count));  // makes the folder
    EXPECT_EQ(11u, count);
    EXPECT_EQ("hello world", readFile("/mnt/sda1/new/data"));
    char buffer[5];
    // At most the size of the buffer is read: 5 of the 11 bytes. A file longer than the buffer is
    // no error, so the caller cannot tell from the code that data was cut off.
    EXPECT_EQ(0, ZAZ_FsCopyFileToMemory(buffer, sizeof buffer, "0,a:/new/data", &count));
    EXPECT_EQ(5u, count);
    EXPECT_EQ("hello", std::string(buffer, 5));
    writeFile("/mnt/sda1/empty", "");
    // An empty file is a failure with 13, while a missing one gives the 2 of a failed open.
    EXPECT_EQ(13, ZAZ_FsCopyFileToMemory(buffer, sizeof buffer, "0,a:/empty", &count));
    EXPECT_EQ(2, ZAZ_FsCopyFileToMemory(buffer, sizeof buffer, "0,a:/missing", &count));

    writeFile("/mnt/sda1/tree/sub/f", "t");
    makeFolder("/mnt/sda1/copy");
    // The source folder is copied into the target under its own name, so the file ends up in
    // copy/tree/sub and not in copy/sub.
    EXPECT_EQ(0, ZAZ_FsCopyDirectory("0,a:/tree", "0,a:/copy"));
    EXPECT_EQ("t", readFile("/mnt/sda1/copy/tree/sub/f"));
    EXPECT_EQ(13, ZAZ_FsCopyDirectory("0,a:/absent", "0,a:/copy"));
    EXPECT_EQ(11, ZAZ_FsCopyDirectory("0,a:", "0,a:/copy"));
}

TEST_F(FileSystemTest, FixedPathsLieInTheRootFolder) {
    EXPECT_EQ(m_root + "/root/rootfs_frequent_rw/flash_files", ZAZ_FsGetFileBasedNvramDir());
    EXPECT_EQ(m_root + "/root/rootfs_frequent_rw/conax_msgs", ZAZ_GetConaxMsgDirPath());
    EXPECT_EQ(m_root + "/root/rootfs_frequent_rw/conax_msgs/conax_msgs", ZAZ_GetConaxMsgFilePath());
    EXPECT_EQ(m_root + "/root/rootfs_frequent_rw/conax_keystore/conax_keystore", ZAZ_GetConaxKeyStoreFilePath());
    char out[1000];
    // A relative name is placed below /root in the root folder. One that climbs out of it is
    // refused with 7, as with drive specifications.
    ASSERT_EQ(0, ZAZ_FsConvertFileSpecToPlatformPath("rootfs_rarely_rw/x", out));
    EXPECT_EQ(m_root + "/root/rootfs_rarely_rw/x", out);
    EXPECT_EQ(7, ZAZ_FsConvertFileSpecToPlatformPath("../../etc", out));

    writeFile("/usb/list.sdx", "services");
    // The target folder is made beforehand; the copy below then puts the list at its preset place.
    makeFolder("/root/rootfs_rarely_rw/preset");
    EXPECT_EQ(0, ZAZ_FsCopySatcoDXFromUSBToBox(path("/usb/list.sdx").c_str()));
    EXPECT_EQ("services", readFile(std::string("/root/") + ZAZ_PRESET_SERVICE_LIST));

    // The time is the same 212 for a path that does not even exist, and 0 only where the
    // specification does not translate.
    EXPECT_EQ(212u, DEMOICE_FsGetLastModified("/any"));
    EXPECT_EQ(0u, DEMOICE_FsGetLastModified("0,a:"));
    // The DLNA calls give set codes for a name that exists nowhere, and the download call fails
    // with 7.
    EXPECT_EQ(4, ZAZ_FsDlnaGetFileType("x"));
    EXPECT_EQ(7, ZAZ_FsDlnaDownloadFile("x", out));
    EXPECT_EQ(13, ZAZ_FsDlnaRemoveDownloadedFile("x"));
    EXPECT_EQ(0, ZAZ_FsIsFAT("x"));
}

}  // namespace
