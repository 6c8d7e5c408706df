// The UI's file classes: the path text rules of IVRAFilePath; its file operations and their result
// codes, and the directory listing, over the porting layer's real file layer on a USB stick that
// quolt-usb plugs in and the removable-device detection mounts; paths that would leave the stick
// ("..", or a path of the box's own file system) fail and touch nothing; the removable device
// list, fed from the detection's reports, with its 49-character names and its hook reports.
#include "ivra/IVRADirectoryIterator.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "ivra/ObjRef.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "utilities/AppNotify.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace filestest {

namespace {

// ---- Path texts ----

TEST(FilePathText, TextsDrivesAndNames) {
    // A bare drive gains the slash of its root, while other paths lose a trailing one. Each
    // directory thus has one stored form, which the comparison further down relies on.
    struct Case {
        const char* text;
        const char* stored;
    } texts[] = {{"1,a:", "1,a:/"},       {"1,a:/RECS/", "1,a:/RECS"}, {"1,a:/", "1,a:/"},      {"", ""},
                 {"1,a:/RECS", "1,a:/RECS"}, {"RECS/", "RECS"},         {"12,b:/x/y/", "12,b:/x/y"}};
    for (const Case& c : texts) EXPECT_STREQ(c.stored, IVRAFilePath(c.text).getRawPath()) << c.text;
    // A null text gives the empty path, the same as an empty text.
    EXPECT_STREQ("", IVRAFilePath(static_cast<const char*>(nullptr)).getRawPath());

    // Drives run from 0 to 255 and partitions from 'a' to 'z' in lower case; '{' is the character
    // right after 'z'. Anything outside gives the empty path, so a caller finds the failure by
    // looking at the path.
    struct Drive {
        int drive;
        char partition;
        const char* stored;
    } drives[] = {{1, 'a', "1,a:/"}, {0, 'z', "0,z:/"}, {255, 'b', "255,b:/"}, {256, 'a', ""}, {-1, 'a', ""}, {1, 'A', ""}, {1, '{', ""}};
    for (const Drive& d : drives) EXPECT_STREQ(d.stored, IVRAFilePath(d.drive, d.partition).getRawPath()) << d.drive << d.partition;

    // The name must be a single path component: empty, null, ".", ".." or a name with a slash
    // empties the result, while "..." is an ordinary name. The root already ends in a slash, so
    // none is added after it.
    IVRAFilePath root("1,a:/"), recs("1,a:/RECS");
    struct Name {
        const IVRAFilePath* directory;
        const char* name;
        const char* stored;
    } names[] = {{&root, "RECS", "1,a:/RECS"}, {&recs, "a.ts", "1,a:/RECS/a.ts"}, {&recs, "..", ""},    {&recs, ".", ""},
                 {&recs, "x/y", ""},           {&recs, "", ""},                  {&recs, nullptr, ""}, {&recs, "...", "1,a:/RECS/..."}};
    for (const Name& n : names) EXPECT_STREQ(n.stored, IVRAFilePath(*n.directory, n.name).getRawPath()) << (n.name ? n.name : "null");
    // An empty directory is not treated as a relative start: the result is empty, not "RECS".
    EXPECT_STREQ("", IVRAFilePath(IVRAFilePath(), "RECS").getRawPath());
}

TEST(FilePathText, ParentsRootsDrivesAndPartitions) {
    // Climbing stops at the root, which is its own parent, and a path without a slash stays as it
    // is. A loop that climbs must therefore stop when the path no longer changes, not when it is
    // empty.
    struct Parent {
        const char* path;
        const char* parent;
    } parents[] = {{"1,a:/RECS", "1,a:/"}, {"1,a:/", "1,a:/"}, {"1,a:/RECS/a.ts", "1,a:/RECS"}, {"RECS", "RECS"}, {"", ""}};
    for (const Parent& p : parents) {
        IVRAFilePath path(p.path);
        path.setToParentPath();
        EXPECT_STREQ(p.parent, path.getRawPath()) << p.path;
    }
    // Drive and partition are read independently and have their own failure values, -1 and 0:
    // "1,A:/" still gives drive 1, and "x,a:/" still gives partition 'a'. A drive with a leading
    // zero or four digits is refused.
    struct Parts {
        const char* path;
        bool root;
        int drive;
        char partition;
        const char* filename;
    } parts[] = {{"1,a:/", true, 1, 'a', ""},       {"12,a:/", false, 12, 'a', ""},   {"012,a:/", false, -1, 'a', ""},
                 {"0,c:/x", false, 0, 'c', "x"},    {"1234,a:/", false, -1, 'a', ""}, {"1,A:/", true, 1, 0, ""},
                 {"1,ab:/", false, 1, 0, ""},       {"x,a:/", true, -1, 'a', ""},     {"/etc/passwd", false, -1, 0, "passwd"},
                 {"", false, -1, 0, ""},            {"1,a:/RECS/b.ts", false, 1, 'a', "b.ts"}};
    for (const Parts& p : parts) {
        IVRAFilePath path(p.path);
        EXPECT_EQ(p.root, path.isRootDirectory()) << p.path;
        EXPECT_EQ(p.drive, path.getDrive()) << p.path;
        EXPECT_EQ(p.partition, path.getPartition()) << p.path;
        EXPECT_STREQ(p.filename, path.getRawFilename()) << p.path;
    }
    // A shared beginning is not enough, since the match has to end at a separator: "1,a:/RECSX"
    // starts with "1,a:/RECS" but is not inside it. A path is not its own parent, and the empty
    // path is parent of nothing here.
    struct Relation {
        const char* parent;
        const char* child;
        bool is;
    } relations[] = {{"1,a:/", "1,a:/RECS", true},          {"1,a:/RECS", "1,a:/RECS/a.ts", true}, {"1,a:/RECS", "1,a:/RECSX", false},
                     {"1,a:/RECS", "1,a:/RECS", false},      {"", "1,a:/", false},                  {"1,a:/RECS/a.ts", "1,a:/RECS", false}};
    for (const Relation& r : relations) EXPECT_EQ(r.is, IVRAFilePath(r.parent).isParentDirectoryOf(IVRAFilePath(r.child))) << r.parent;

    IVRAFilePath a("1,a:/RECS"), b("1,a:/RECS/");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(IVRAFilePath() == IVRAFilePath(""));
    b.setToChildPath("x");
    EXPECT_TRUE(a != b);
    // A refused name does not leave the old path "1,a:/RECS/x" in place but empties it, unlike a
    // refused rename, which keeps the path.
    b.setToChildPath("..");
    EXPECT_TRUE(b.isEmpty());
}

// ---- The file layer on a stick ----

struct Connection {
    // One report of the detection. The name is copied into a string, so it stays valid after the
    // call-back returns.
    int status;
    std::string name;
    unsigned drive;
};

// Guards s_connections, which the detection's call-back fills while the test waits. Every access
// to the list holds it.
std::mutex s_lock;
std::condition_variable s_changed;
std::vector<Connection> s_connections;

// Call-back given to ZAZ_RemovableDeviceInit. It only records the report and wakes the waiting
// test; the checks are made in the test itself.
void detected(void*, ZAZ_RemovableDeviceStatus status, const char* name, ZAZ_RemovableDeviceType, uint8_t drive, fs_type_t) {
    std::lock_guard<std::mutex> hold(s_lock);
    s_connections.push_back(Connection{status, name, drive});
    s_changed.notify_all();
}

// Counts from the start of the test, as SetUp clears the list: the plug is report 1 and the unplug
// report 2. Returns false if the reports have not come within 30 seconds.
bool waitForConnections(size_t n) {
    std::unique_lock<std::mutex> hold(s_lock);
    return s_changed.wait_for(hold, std::chrono::seconds(30), [&] { return s_connections.size() >= n; });
}

// Gives each test a mounted stick with known files, and beside it a box file that no operation may
// change.
class StickFiles : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        {
            // Cleared before the detection starts; clearing later could lose the report of the
            // stick.
            std::lock_guard<std::mutex> hold(s_lock);
            s_connections.clear();
        }
        zaz_fs_set_initialised(true);
        writeFile("/stick/RECS/one.ts", "0123456789");
        writeFile("/stick/RECS/two.ts", "abc");
        writeFile("/stick/RECS/notes.txt", "n");
        makeFolder("/stick/RECS/SUB");
        makeFolder("/stick/EMPTY");
        // This file lies outside the stick. The climbing and box-path cases aim at it or its
        // folder, and TearDown checks its content.
        writeFile("/root/rootfs_frequent_rw/box.bin", "box file");
        // The quotes keep a folder name with spaces as one argument. The stick's content is
        // written before this and the plug comes before the detection starts, so the detection
        // finds a complete stick already in place.
        std::string plug = "quolt-usb plug sdb '" + path("/stick") + "'";
        ASSERT_EQ(0, system(plug.c_str()));
        ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, detected));
        ASSERT_TRUE(waitForConnections(1));
        // Taken only after waitForConnections() has returned, because that function locks the same
        // mutex, which is not recursive.
        std::lock_guard<std::mutex> hold(s_lock);
        ASSERT_EQ(ZAZ_REMOVABLE_CONNECTED, s_connections[0].status);
        // The drive number comes from the report and is not fixed, so tests build their paths with
        // onStick() instead of writing the number out.
        drive = static_cast<int>(s_connections[0].drive);
    }
    void TearDown() override {
        zaz_removable_stop();
        // Runs after every test of this fixture, so a path that escaped the stick and altered the
        // file fails the test that did it.
        EXPECT_EQ("box file", readFile("/root/rootfs_frequent_rw/box.bin"));
        zaz_fs_set_initialised(false);
        PortingRootTest::TearDown();
    }
    // The drive's root already ends in a slash, so on drive 1 "RECS/one.ts" becomes
    // "1,a:/RECS/one.ts". It goes through the text constructor because the one taking a directory
    // and a name refuses a slash in the name.
    IVRAFilePath onStick(const char* path) const {
        IVRAFilePath file(drive, 'a');
        std::string text = std::string(file.getRawPath()) + path;
        return IVRAFilePath(text.c_str());
    }

    int drive = -1;
};

TEST_F(StickFiles, ResultCodesOfTheFileOperations) {
    IVRAFileInformation info;
    ASSERT_EQ(0, onStick("RECS/one.ts").getInformation(info));
    EXPECT_FALSE(info.isDirectory());
    EXPECT_EQ(10u, info.size());
    EXPECT_STREQ("one.ts", info.name().charArray());
    EXPECT_EQ(10u, onStick("RECS/one.ts").getSize());
    // A directory has size 0, so a size of 0 does not tell an empty file from a directory.
    EXPECT_EQ(0u, onStick("RECS").getSize());
    EXPECT_TRUE(onStick("RECS").isDirectory());
    EXPECT_TRUE(onStick("RECS/one.ts").isFile());
    EXPECT_FALSE(onStick("RECS/none.ts").exists());

    // The cases run in order on one stick and build on each other: "NEW" is created, then refused
    // with 3 because it exists. As seen here, 0 is success, 1 a missing file, 2 a directory that
    // is not empty, 5 a missing parent or drive, and 6 any other refusal, paths that leave the
    // stick included.
    struct Case {
        const char* what;
        std::function<int()> operation;
        int result;
    } cases[] = {
        {"stat of a missing file", [&] { return onStick("RECS/none.ts").getInformation(info); }, 1},
        {"new directory", [&] { return onStick("NEW").createDirectory(); }, 0},
        {"directory again", [&] { return onStick("NEW").createDirectory(); }, 3},
        {"directory in a missing one", [&] { return onStick("NONE/NEW").createDirectory(); }, 5},
        {"missing file deleted", [&] { return onStick("RECS/none.ts").deleteFile(); }, 1},
        {"file deleted", [&] { return onStick("RECS/notes.txt").deleteFile(); }, 0},
        {"full directory deleted", [&] { return onStick("RECS").deleteDirectory(); }, 2},
        {"missing directory deleted (no such directory: a failure)", [&] { return onStick("NONE").deleteDirectory(); }, 6},
        {"empty directory deleted", [&] { return onStick("EMPTY").deleteDirectory(); }, 0},
        {"climbing out by ..", [&] { return onStick("../../root/rootfs_frequent_rw/box.bin").deleteFile(); }, 6},
        {"stat by ..", [&] { return onStick("RECS/../../../root").getInformation(info); }, 6},
        {"directory out by ..", [&] { return onStick("../../OUT").createDirectory(); }, 6},
        {"a box path", [&] { return IVRAFilePath(path("/root/rootfs_frequent_rw/box.bin").c_str()).deleteFile(); }, 6},
        {"a drive without a stick", [&] { return IVRAFilePath("7,a:/x").createDirectory(); }, 5},
        {"the empty path", [&] { return IVRAFilePath().deleteDirectory(); }, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.operation()) << c.what;
    EXPECT_TRUE(onStick("NEW").isDirectory());
    EXPECT_FALSE(onStick("EMPTY").exists());
    // The file held "n" before, so the empty text shows that the delete reached the real folder.
    EXPECT_EQ("", readFile("/stick/RECS/notes.txt"));
    // The folder does exist on the box, as SetUp wrote a file into it, but a path without a drive
    // is answered as if it did not.
    EXPECT_FALSE(IVRAFilePath(path("/root/rootfs_frequent_rw").c_str()).exists());

    // The argument is a bare name in the same directory. After a success the object itself stands
    // for the new path, so it can be used on without being rebuilt.
    IVRAFilePath renamed = onStick("RECS/two.ts");
    EXPECT_EQ(0, renamed.renameAndSetToNewPath(UString("three.ts")));
    EXPECT_TRUE(renamed == onStick("RECS/three.ts"));
    EXPECT_EQ("abc", readFile("/stick/RECS/three.ts"));
    EXPECT_EQ(1, onStick("RECS/gone.ts").renameAndSetToNewPath(UString("x.ts")));
    // Names that are empty, climb or contain a slash are refused with 6 before anything moves: the
    // object keeps its path and the file keeps its name and content.
    struct Rename {
        const char* name;
    } refused[] = {{"../../../root/out.ts"}, {".."}, {""}, {"a/b"}};
    for (const Rename& r : refused) {
        // Inside this loop the variable hides the fixture's path() helper.
        IVRAFilePath path = onStick("RECS/three.ts");
        EXPECT_EQ(6, path.renameAndSetToNewPath(UString(r.name))) << r.name;
        EXPECT_TRUE(path == onStick("RECS/three.ts"));
    }
    EXPECT_EQ("abc", readFile("/stick/RECS/three.ts"));
}

// Walks the iterator to its end and leaves it there, so the caller can check its final state. A
// map is used because the order of directory entries is not fixed. On the way it checks that an
// entry's path ends in the entry's name.
std::map<std::string, std::pair<bool, uint64_t>> listing(IVRADirectoryIterator& entries) {
    std::map<std::string, std::pair<bool, uint64_t>> found;
    for (; entries.isValid(); entries.next()) {
        found[entries.info().name().charArray()] = {entries.info().isDirectory(), entries.info().size()};
        EXPECT_STREQ(entries.info().name().charArray(), entries.path().getRawFilename());
    }
    return found;
}

TEST_F(StickFiles, DirectoryListings) {
    IVRADirectoryIterator all(onStick("RECS"));
    EXPECT_FALSE(all.isError());
    // The directory's own "." and ".." entries are not listed, and the subdirectory is reported
    // with size 0.
    std::map<std::string, std::pair<bool, uint64_t>> expected = {
        {"one.ts", {false, 10}}, {"two.ts", {false, 3}}, {"notes.txt", {false, 1}}, {"SUB", {true, 0}}};
    EXPECT_EQ(expected, listing(all));
    EXPECT_FALSE(all.isValid());
    // Reaching the end also makes isValid() false, so only isError() tells a finished listing from
    // a failed one.
    EXPECT_FALSE(all.isError());

    IVRADirectoryIterator streams(onStick("RECS"), UString("*.ts"));
    EXPECT_EQ(2u, listing(streams).size());

    // None of these yields an entry, but only a refused path or pattern counts as an error. A
    // missing directory looks just like an empty one, so callers who need the difference must ask
    // exists().
    struct Case {
        const char* what;
        IVRAFilePath directory;
        const char* pattern;
        bool error;
    } cases[] = {
        {"an empty directory", onStick("EMPTY"), "*", false},
        {"a missing directory", onStick("NONE"), "*", false},
        {"a pattern that climbs", onStick("RECS"), "../*", true},
        {"a directory that climbs", onStick("../../root/rootfs_frequent_rw"), "*", true},
        {"a box path", IVRAFilePath(path("/root/rootfs_frequent_rw").c_str()), "*", true},
    };
    for (const Case& c : cases) {
        IVRADirectoryIterator entries(c.directory, UString(c.pattern));
        EXPECT_FALSE(entries.isValid()) << c.what;
        EXPECT_EQ(c.error, entries.isError()) << c.what;
    }

    IVRADirectoryIterator closed(onStick("RECS"));
    EXPECT_TRUE(closed.isValid());
    // Closed while an entry is still current: the iterator becomes invalid at once, and a later
    // next() neither reopens nor advances it.
    closed.close();
    EXPECT_FALSE(closed.isValid());
    closed.next();
    EXPECT_FALSE(closed.isValid());
}

// ---- The removable device list ----

std::vector<std::string> s_reports;
// Notifications arrive through a plain function without a context argument, so the names are
// gathered in a global list.
void recordReport(const char* name) { s_reports.push_back(name); }

// The detection's reports of the stick, added to and removed from the UI's list.
TEST_F(StickFiles, TheDeviceListFollowsTheDetection) {
    IVRARemovableDeviceInterface devices;
    Connection connected;
    {
        // The report is copied out under the lock, which is released before the list is used.
        std::lock_guard<std::mutex> hold(s_lock);
        connected = s_connections[0];
    }
    // Nothing links the detection to this list here; the test passes the reported name and drive
    // on by hand.
    ASSERT_TRUE(devices.add(static_cast<RemovableDeviceType>(0), REMOVABLE_DEVICE_READ_WRITE, connected.name.c_str(), connected.drive,
                            static_cast<FileSystemFormatType>(0)));
    EXPECT_TRUE(devices.isDriveConnected(drive));
    EXPECT_EQ(drive, devices.getDriveLastConnected());
    ZAZ_FsPartitionStatBuffer statistics;
    unsigned freeKb = 0;
    // Drive 300 is above 255, the highest a path can hold, so no statistics are given.
    EXPECT_FALSE(devices.getPartitionStatistics(300, 'a', statistics, freeKb));

    ASSERT_EQ(0, system("quolt-usb unplug sdb"));
    ASSERT_TRUE(waitForConnections(2));
    Connection removed;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        removed = s_connections[1];
    }
    EXPECT_EQ(ZAZ_REMOVABLE_DISCONNECTED, removed.status);
    // Entries are removed by name, so the disconnect report has to carry the same name as the
    // connect report did.
    EXPECT_TRUE(devices.remove(removed.name.c_str()));
    // The number is remembered after the entry itself has gone, so the UI can still say which
    // drive was taken out.
    EXPECT_EQ(drive, devices.getDriveLastDisconnected());
    EXPECT_FALSE(devices.isDriveConnected(drive));
    // With the stick gone the drive answers 5, just as a drive that never had one.
    EXPECT_EQ(5, IVRAFilePath(drive, 'a').createDirectory());
}

}  // namespace

TEST(RemovableDevices, NamesModesAndIndexes) {
    IVRARemovableDeviceInterface devices;
    std::string sixty(60, 'n');
    // The running alphabet makes each position recognisable, so a cut at the wrong place or from
    // the wrong end would not match.
    for (int i = 0; i < 60; ++i) sixty[i] = static_cast<char>('a' + i % 26);
    const RemovableDeviceType usb = static_cast<RemovableDeviceType>(0);
    const FileSystemFormatType fat = static_cast<FileSystemFormatType>(0);
    EXPECT_EQ(-1, devices.getDriveLastConnected());
    EXPECT_EQ(-1, devices.getDriveLastDisconnected());
    EXPECT_TRUE(devices.add(usb, REMOVABLE_DEVICE_READ_ONLY, sixty.c_str(), 3, fat));
    EXPECT_STREQ(sixty.substr(0, 49).c_str(), devices.getName(0));
    // An add without a mode, or with an empty or null name, is refused and leaves no entry: the
    // count further down is 3 after six calls.
    EXPECT_FALSE(devices.add(usb, REMOVABLE_DEVICE_NO_MODE, "usb1", 4, fat));
    EXPECT_FALSE(devices.add(usb, REMOVABLE_DEVICE_READ_WRITE, "", 4, fat));
    EXPECT_FALSE(devices.add(usb, REMOVABLE_DEVICE_READ_WRITE, nullptr, 4, fat));
    EXPECT_TRUE(devices.add(usb, REMOVABLE_DEVICE_READ_WRITE, "usb1", 4, fat));
    // Drive 3 now has two entries, since an entry is told apart by its name and not by its drive.
    EXPECT_TRUE(devices.add(usb, REMOVABLE_DEVICE_READ_WRITE, "usb3b", 3, fat));
    EXPECT_EQ(3, devices.getNumberOfRemovableDevices());
    EXPECT_EQ(3, devices.getDriveLastConnected());

    // Indexes follow the order of adding. An index past the end or below zero gives drive -1 and
    // type 2 instead of failing.
    struct Index {
        int index, drive, type;
    } indexes[] = {{0, 3, 0}, {1, 4, 0}, {2, 3, 0}, {3, -1, 2}, {-1, -1, 2}};
    for (const Index& i : indexes) {
        EXPECT_EQ(i.drive, devices.getDrive(i.index)) << i.index;
        EXPECT_EQ(i.type, static_cast<int>(devices.getDeviceType(i.index))) << i.index;
    }
    // The last entry of a drive gives its mode.
    EXPECT_EQ(REMOVABLE_DEVICE_READ_WRITE, devices.getDeviceMode(3));
    // The long-named entry made drive 3 read-only, but "usb3b" was added later as read-write, so
    // the drive counts as writable.
    EXPECT_FALSE(devices.isDeviceReadOnly(3));
    // A drive without an entry has no mode, which is also the one mode that add() refuses.
    EXPECT_EQ(REMOVABLE_DEVICE_NO_MODE, devices.getDeviceMode(9));
    EXPECT_FALSE(devices.remove(sixty.c_str()));  // stored cut: the full name is not there
    // add() cuts a name to 49 characters but remove() compares what it is given, so callers must
    // pass the name as getName() returns it.
    EXPECT_TRUE(devices.remove(sixty.substr(0, 49).c_str()));
    EXPECT_EQ(3, devices.getDriveLastDisconnected());
    // "usb3b" is still on drive 3 and goes on giving its mode, although the drive was just
    // reported as last disconnected.
    EXPECT_EQ(REMOVABLE_DEVICE_READ_WRITE, devices.getDeviceMode(3));
    EXPECT_FALSE(devices.remove("usb9"));
    EXPECT_FALSE(devices.remove(""));
    // Removing an unknown or empty name fails and does not disturb the last disconnected drive.
    EXPECT_EQ(3, devices.getDriveLastDisconnected());
    EXPECT_TRUE(devices.isRemovableDrive(devices.getFirstRemovableDriveNumber()));
    EXPECT_FALSE(devices.isRemovableDrive(-1));
}

TEST(RemovableDevices, EveryOperationReportsItsName) {
    s_reports.clear();
    // Set before the object is made, so that the constructor's report is caught too. The hook is
    // global and outlives the test, so it is taken off again below.
    quolt::app_notify.setNotifyFunction(recordReport);
    {
        // The inner block ends the object's life while the hook is still set; without it the
        // destructor's name would be missing from the list.
        IVRARemovableDeviceInterface devices;
        devices.add(static_cast<RemovableDeviceType>(0), REMOVABLE_DEVICE_READ_ONLY, "usb0", 1, static_cast<FileSystemFormatType>(0));
        devices.isDeviceReadOnly(1);
        devices.getDrive(0);
        devices.remove("usb0");
    }
    quolt::app_notify.setNotifyFunction(nullptr);
    // "getDeviceMode" appears though the test never calls it: isDeviceReadOnly() asks it for the
    // mode, and calls made inside the class are reported as well.
    EXPECT_EQ((std::vector<std::string>{"IVRARemovableDeviceInterface", "add", "isDeviceReadOnly", "getDeviceMode", "getDrive", "remove",
                                        "~IVRARemovableDeviceInterface"}),
              s_reports);
}

// Object entries of a region composition: 8 bytes for characters and strings, else 6.
TEST(ObjRefEntries, FieldsAndSizes) {
    // Type 1 (8 bytes), type 0 (6 bytes), then an entry from the fifteenth byte on.
    const unsigned char entries[] = {0x12, 0x34, 0x51, 0x23, 0xF0, 0x45, 0x00, 0x00, 0x00, 0x07, 0x05, 0x00,
                                     0x0A, 0xBC, 0x0E, 0x0F, 0x80, 0x01, 0x00, 0x02, 0x0C, 0x0D};
    // Byte 2 is 0x51, binary 01 01 0001: type 1, provider flag 1, and the top four bits of the
    // horizontal position, which 0x23 completes to 0x123. In 0xF0 0x45 only the low twelve bits
    // count, giving 0x045.
    ObjRef first(entries);
    EXPECT_EQ(0x1234u, first.objectId());
    EXPECT_EQ(1u, first.objectType());
    EXPECT_EQ(1u, first.providerFlag());
    EXPECT_EQ(0x123u, first.horizontalPosition());
    EXPECT_EQ(0x045u, first.verticalPosition());
    EXPECT_EQ(8u, first.size());
    // next() moves on by the entry's own size, here from byte 0 to byte 8, so a wrong type would
    // misread all later entries.
    ObjRef second = first.next();
    EXPECT_EQ(7u, second.objectId());
    EXPECT_EQ(0u, second.objectType());
    EXPECT_EQ(0x500u, second.horizontalPosition());
    EXPECT_EQ(0xABCu, second.verticalPosition());
    EXPECT_EQ(6u, second.size());
    // A 6-byte entry ends before the pixel codes; 0 is returned instead of 0x0E, the first byte of
    // the next entry.
    EXPECT_EQ(0u, second.foregroundPixelCode());
    ObjRef third = second.next();
    // 8 + 6 = 14. The pointer leads into the array itself, so the bytes are not copied and must
    // outlive the references to them.
    EXPECT_EQ(entries + 14, third.data());
    EXPECT_EQ(0x0E0Fu, third.objectId());
    // The top two bits of 0x80 give type 2, which again has 8 bytes, so the pixel codes are the
    // array's last two bytes. Calling next() here would point past its end.
    EXPECT_EQ(2u, third.objectType());
    EXPECT_EQ(0x0Cu, third.foregroundPixelCode());
    EXPECT_EQ(0x0Du, third.backgroundPixelCode());
}

}  // namespace filestest
