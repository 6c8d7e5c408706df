// The persistent stores: the "ram://" area (eviction, replacement, bounds, cleared bytes), the
// "pst://" files on a storage folder in the test's root (headers read back by python struct, one
// file per service, names that would leave "ps", the start-up walk over bad files, the control
// task's clear), the storage providers and the application stack.
#include "ivra/diru/DiruNvm.h"
#include "mheg/host/MhegPstPersistentStorage.h"
#include "mheg/host/MhegRamPersistentStorage.h"
#include "mheg/host/MhegStorageProviders.h"
#include "porting/system/ZazDiskFileOperations.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace storestest {

namespace fs = std::filesystem;

// PS keeps the entries and bytes outside the store object, so each test opens it before use and
// closes it afterwards. GoogleTest constructs the store member before SetUp runs, so its
// constructor comes before PS::init().
class RamStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PS::init()); }
    void TearDown() override { PS::close(); }
    // closeFile() stands on the left of && so that it runs even after a refused write; a file left
    // open would make the next open fail. Empty content skips writeToFile and only creates the
    // entry.
    bool write(const char* name, const std::string& bytes) {
        if (!store.openFileForWriting(-1, name, unsigned(bytes.size()))) return false;
        bool written = bytes.empty() || store.writeToFile(unsigned(bytes.size()), bytes.data());
        return store.closeFile() && written;
    }
    // Failures come back as marker texts: "(none)" when the open is refused, "(short)" when more
    // bytes are asked for than the file holds. One EXPECT_EQ can then tell a missing file from a
    // short one, as long as no test stores these texts as content.
    std::string read(const char* name, unsigned length) {
        if (!store.openFileForReading(-1, name)) return "(none)";
        std::string out(length, '\0');
        bool read = store.readFromFile(length, &out[0]);
        store.closeFile();
        return read ? out : "(short)";
    }
    MhegRamPersistentStorage store{1024};
};

// Two separate limits force eviction: 32 entries and 1024 bytes. The 33 files take only 66 bytes,
// so the loss of f0 can come only from the entry limit.
TEST_F(RamStore, TheOldestFilesGiveWayToEntriesAndSpace) {
    // A 33rd file evicts the first, though space remains.
    for (int i = 0; i < 33; ++i) ASSERT_TRUE(write(("ram://f" + std::to_string(i)).c_str(), "ab"));
    EXPECT_EQ(32u, PS::entries());
    EXPECT_EQ("(none)", read("ram://f0", 2));
    EXPECT_EQ("ab", read("ram://f1", 2));
    // 1024 bytes evict every other file; 1025 fail.
    ASSERT_TRUE(write("ram://big", std::string(1024, 'x')));
    EXPECT_EQ(1u, PS::entries());
    EXPECT_EQ("(none)", read("ram://f32", 2));
    // A size above the whole capacity is refused at the open, since no amount of eviction could
    // make room for it.
    EXPECT_FALSE(store.openFileForWriting(-1, "ram://huge", 1025));
}

TEST_F(RamStore, ARewrittenNameBecomesTheNewestAndOnlyItsLastComponentCounts) {
    ASSERT_TRUE(write("ram://a", "1111"));
    ASSERT_TRUE(write("ram://b", "2222"));
    ASSERT_TRUE(write("ram://x/a", "33"));  // the same file as "ram://a"
    EXPECT_EQ(2u, PS::entries());
    // The rewrite frees the old four bytes of a before counting the new two: 4 for b plus 2 for a.
    EXPECT_EQ(6u, PS::bytesInUse());
    EXPECT_EQ("33", read("ram://a", 2));
    EXPECT_EQ("(short)", read("ram://a", 3));  // past the reserved size
    // Filling the store now evicts b (the oldest), not the rewritten a.
    ASSERT_TRUE(write("ram://c", std::string(1020, 'c')));
    // 6 bytes in use plus 1020 is 1026, two too many. Evicting b frees 4 and leaves 1022, so
    // eviction stops before it reaches a.
    EXPECT_EQ("(none)", read("ram://b", 4));
    EXPECT_EQ("33", read("ram://a", 2));
    // "ram://" alone is the name of eight spaces; nine bytes after the last "/" are no name.
    EXPECT_TRUE(write("ram://", "e"));
    EXPECT_EQ("e", read("ram://", 1));
    EXPECT_FALSE(store.openFileForWriting(-1, "ram://abcdefghi", 1));
    // One file open at a time; reads only in reading mode.
    ASSERT_TRUE(store.openFileForReading(-1, "ram://a"));
    EXPECT_FALSE(store.openFileForWriting(-1, "ram://z", 1));
    EXPECT_FALSE(store.writeToFile(1, "q"));
    // The refused calls above must not disturb the open file, which still has to be closed here.
    store.closeFile();
}

TEST_F(RamStore, ANewFileReadsAsZerosWhereAnEvictedFileLay) {
    // Fills all 1024 bytes with a non-zero pattern, so wherever the next file is placed it lies on
    // old data.
    ASSERT_TRUE(write("ram://old", std::string(1024, '\xAA')));
    ASSERT_TRUE(store.openFileForWriting(-1, "ram://new", 8));
    // Only 2 of the 8 reserved bytes are written; the other six show what the store itself left
    // there.
    ASSERT_TRUE(store.writeToFile(2, "hi"));
    store.closeFile();
    // The explicit length 8 is needed: built from the literal alone, the string would end at the
    // first zero and compare as "hi".
    EXPECT_EQ(std::string("hi\0\0\0\0\0\0", 8), read("ram://new", 8));
}

TEST(StorageProviders, NamesChooseTheStore) {
    BasicMhegStorageProvider basic;
    EXPECT_TRUE(basic.initialise());
    EXPECT_NE(nullptr, basic.getStorage("ram://a"));
    EXPECT_EQ(nullptr, basic.getStorage("pst://a"));
    EXPECT_EQ(1024u, basic.getStorage("ram://a")->maximumFileSize());
    EXPECT_STREQ("ram://", BasicMhegStorageProvider::prefix());
    auto* other = new MhegPstPersistentStorage;
    DualMhegStorageProvider dual(1024, other);
    EXPECT_TRUE(dual.initialise());
    EXPECT_EQ(other, dual.getStorage("pst://a"));
    EXPECT_NE(other, dual.getStorage("ram://a"));
    EXPECT_EQ(nullptr, dual.getStorage(nullptr));
    // Without a second store the dual provider must report failure from initialise().
    DualMhegStorageProvider none(1024, nullptr);
    EXPECT_FALSE(none.initialise());
}

TEST(PstHeaders, NamesKeepEightCharactersAndTheDirectoryKeepsOneEntryPerService) {
    MhegPstFileMetadata header("abcdefghijk", -7, 12);
    EXPECT_EQ("abcdefgh", header.nameText());
    // The encoded header is 20 bytes: version at 0, name from 1 to 9, padding at 10 and 11,
    // service index from 12, data size from 16.
    unsigned char bytes[20];
    header.encode(bytes);
    EXPECT_EQ(1, bytes[0]);
    // The name field has nine bytes for at most eight characters, so its last byte stays zero even
    // for a name cut to full length.
    EXPECT_EQ(0, bytes[9]);
    EXPECT_EQ(0xF9, bytes[12]);  // -7, little-endian
    EXPECT_EQ(0xFF, bytes[15]);
    EXPECT_EQ(12, bytes[16]);
    MhegPstFileMetadata back;
    ASSERT_TRUE(MhegPstFileMetadata::decode(bytes, 20, back));
    EXPECT_EQ(-7, back.serviceIndex);
    // One byte less than a full header must be refused.
    EXPECT_FALSE(MhegPstFileMetadata::decode(bytes, 19, back));
    MhegPstFileDirectory directory;
    directory.update(MhegPstFileMetadata("a", 5, 1));
    directory.update(MhegPstFileMetadata("b", 6, 2));
    directory.update(MhegPstFileMetadata("c", 5, 3));  // replaces service 5's entry
    EXPECT_EQ(2u, directory.size());
    MhegPstFileMetadata found;
    // The entry for "a" belonged to service 5 and went when "c" took that service, so the search
    // by name must miss it too.
    EXPECT_FALSE(directory.find("a", found));
    ASSERT_TRUE(directory.find(5, found));
    EXPECT_EQ("c", found.nameText());
    // The removed entry is handed back through the pointer. A null pointer is accepted, as the
    // last call shows, and removing an absent service returns false.
    EXPECT_TRUE(directory.remove(6, &found));
    EXPECT_EQ("b", found.nameText());
    EXPECT_FALSE(directory.remove(6, nullptr));
}

// ---- "pst://" on a storage folder ----

class PstStore : public ::testing::Test {
protected:
    // The file layer must be installed and marked initialised before a store is used; the last
    // test shows initialise() failing when the mark is off. The folder is set here and not passed
    // to the stores, which find it through DIRU.
    void SetUp() override {
        zaz_install_disk_file_operations();
        zaz_fs_set_initialised(true);
        storage = testRootFolder() + "/drive/DVR/STORAGE";
        fs::create_directories(storage);
        DIRU_NvmSetStorageFolder(storage);
    }
    // The storage folder and the initialised mark outlive the fixture, so both are reset for
    // whichever test runs next.
    void TearDown() override {
        DIRU_NvmSetStorageFolder("");
        zaz_fs_set_initialised(false);
    }
    bool write(MhegPstPersistentStorage& store, int service, const char* name, const std::string& data) {
        if (!store.openFileForWriting(service, name, unsigned(data.size()))) return false;
        bool written = data.empty() || store.writeToFile(unsigned(data.size()), data.data());
        return store.closeFile() && written;
    }
    // Opens with service 0 although the tests write under other services: a read finds the file by
    // name, whoever owns it.
    std::string read(MhegPstPersistentStorage& store, const char* name, unsigned length) {
        if (!store.openFileForReading(0, name)) return "(none)";
        std::string out(length, '\0');
        bool read = store.readFromFile(length, &out[0]);
        store.closeFile();
        return read ? out : "(short)";
    }
    // Every file below the drive's folder, relative to it.
    std::set<std::string> driveListing() {
        std::set<std::string> files;
        // Walks the whole drive, not just "ps", so a file written to a wrong folder on it shows up
        // in the exact comparisons. Paths above the drive need checks of their own.
        for (auto& entry : fs::recursive_directory_iterator(testRootFolder() + "/drive"))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), testRootFolder() + "/drive").string());
        return files;
    }
    // Writes to disk behind the store's back, so a store knows the file only if its start-up walk
    // finds it. The temporary stream closes at the end of the statement, before any store looks.
    void placeFile(const std::string& name, const std::string& bytes) {
        fs::create_directories(storage + "/ps");
        std::ofstream(storage + "/ps/" + name, std::ios::binary) << bytes;
    }
    // Builds the header by hand rather than with encode(), so the start-up test does not depend on
    // the code that writes headers. The name must fit its nine-byte field; replace() swaps equal
    // lengths, so the string stays 20 bytes.
    std::string header(unsigned char version, const std::string& name, int service, unsigned size) {
        std::string h(20, '\0');
        h[0] = char(version);
        h.replace(1, name.size(), name);
        // Lowest byte first; the cast to unsigned keeps the shifts well defined for a negative
        // index. Service 3 becomes 03 00 00 00.
        for (int i = 0; i < 4; ++i) h[12 + i] = char((unsigned(service) >> (8 * i)) & 0xFF);
        for (int i = 0; i < 4; ++i) h[16 + i] = char((size >> (8 * i)) & 0xFF);
        return h;
    }
    std::string storage;
};

TEST_F(PstStore, EachServiceKeepsOneFileAndTheHeadersReadBackByPythonStruct) {
    MhegPstPersistentStorage store;
    ASSERT_TRUE(store.initialise());
    ASSERT_TRUE(write(store, 5, "pst://abc", "five"));
    ASSERT_TRUE(write(store, 6, "pst://def", "six!"));
    ASSERT_TRUE(write(store, 5, "pst://xyz", "again"));
    // abc is gone because service 5 wrote xyz after it, while service 6 keeps def.
    EXPECT_EQ((std::set<std::string>{"DVR/STORAGE/ps/def", "DVR/STORAGE/ps/xyz"}), driveListing());
    EXPECT_EQ(2u, store.directory().size());
    EXPECT_EQ("again", read(store, "pst://xyz", 5));
    EXPECT_EQ("(short)", read(store, "pst://xyz", 6));  // never past the loaded file
    // The header as python's struct reads it: version, 9-byte name, 2 padding, index, size.
    std::string out = testRootFolder() + "/headers.txt";
    // "<" means little-endian without automatic alignment, so the two padding bytes must be named
    // as H: 1 + 9 + 2 + 4 + 4 = 20. The doubled backslash reaches python as a single one.
    std::string script = "import struct,sys\n"
                         "for n in sys.argv[2:]:\n"
                         "  v,name,pad,svc,size=struct.unpack('<B9sHiI',open(sys.argv[1]+'/'+n,'rb').read(20))\n"
                         "  print(n,v,name.rstrip(b'\\0').decode(),pad,svc,size)\n";
    std::ofstream(testRootFolder() + "/headers.py") << script;
    std::string command = "/usr/bin/python3 " + testRootFolder() + "/headers.py " + storage + "/ps def xyz > " + out;
    ASSERT_EQ(0, std::system(command.c_str()));
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("def 1 def 0 6 4\nxyz 1 xyz 0 5 5\n", all);
    // 20 header bytes plus the 5 of "again".
    EXPECT_EQ(25u, fs::file_size(storage + "/ps/xyz"));
}

TEST_F(PstStore, NamesAndSizesOutsideTheRulesAreRefusedAndNothingLeavesPs) {
    MhegPstPersistentStorage store;
    ASSERT_TRUE(store.initialise());
    // In turn: no name, nine characters, climbing paths, a subfolder, the bare dot names, a
    // backslash, a control character, another store's prefix and a malformed prefix.
    for (const char* name : {"pst://", "pst://abcdefghi", "pst://../x", "pst://../../x", "pst://a/b", "pst://..", "pst://.",
                             "pst://a\\b", "pst://a\nb", "ram://a", "pst:/a"}) {
        EXPECT_FALSE(store.openFileForWriting(1, name, 4)) << name;
        EXPECT_FALSE(store.openFileForReading(1, name)) << name;
    }
    // The limit of 100 counts data only; the 20-byte header comes on top, which gives the 120
    // bytes on disk below.
    EXPECT_FALSE(write(store, 1, "pst://big", std::string(101, 'b')));
    EXPECT_TRUE(write(store, 1, "pst://full", std::string(100, 'f')));
    EXPECT_EQ(120u, fs::file_size(storage + "/ps/full"));
    // A dot inside a name is allowed; only "." and ".." as whole names are refused. Service 2 is
    // used so that "full" of service 1 stays.
    EXPECT_TRUE(write(store, 2, "pst://a.b", "ok"));
    EXPECT_EQ((std::set<std::string>{"DVR/STORAGE/ps/a.b", "DVR/STORAGE/ps/full"}), driveListing());
    // This path lies above the drive folder, where driveListing() cannot see it.
    EXPECT_FALSE(fs::exists(testRootFolder() + "/x"));
    EXPECT_FALSE(fs::exists(testRootFolder() + "/drive/DVR/x"));
    // The host functions refuse such names themselves.
    for (const char* name : {"../x", "ps/../../x", "/etc/x", "ps/./a", "ps\\a", "", "ps//a"}) {
        EXPECT_EQ(0, DIRU_NvmFileWrite(name, "z", 1)) << name;
        EXPECT_EQ(0, DIRU_NvmFileErase(name)) << name;
    }
}

TEST_F(PstStore, TheStartUpWalkErasesBadFilesAndKnowsEveryGoodOneAfterThem) {
    // Listed in any order: the walk must not stop at the bad ones.
    placeFile("aaa", header(2, "aaa", 1, 2) + "zz");    // another version
    placeFile("bbb", "short");                          // shorter than a header
    placeFile("ccc", header(1, "ccc", 3, 3) + "abc");
    placeFile("ddd", header(1, "ddd", 4, 1) + "d");
    placeFile("empty", "");
    MhegPstPersistentStorage store;
    ASSERT_TRUE(store.initialise());
    // A second initialise() succeeds as well and must not count files twice: the directory still
    // holds just ccc and ddd.
    EXPECT_TRUE(store.initialise());
    EXPECT_EQ(2u, store.directory().size());
    EXPECT_FALSE(fs::exists(storage + "/ps/aaa"));
    EXPECT_FALSE(fs::exists(storage + "/ps/bbb"));
    EXPECT_EQ("abc", read(store, "pst://ccc", 3));
    // The one-file-per-service rule reaches the files found at start-up.
    ASSERT_TRUE(write(store, 3, "pst://new", "n"));
    // Service 3 owned ccc, known only from its header on disk, so writing "new" erases it; ddd
    // belongs to service 4 and stays.
    EXPECT_FALSE(fs::exists(storage + "/ps/ccc"));
    EXPECT_TRUE(fs::exists(storage + "/ps/ddd"));
}

TEST_F(PstStore, AfterTheClearTheFolderIsEmptyAndTheNextWriteOfAServiceSucceeds) {
    MhegPstPersistentStorage store;
    ASSERT_TRUE(store.initialise());
    ASSERT_TRUE(write(store, 5, "pst://abc", "five"));
    ASSERT_TRUE(write(store, 6, "pst://def", "six"));
    // Empties the folder without telling the store, whose directory goes stale until reset().
    ASSERT_TRUE(clearMhegPersistentStorage());
    EXPECT_TRUE(fs::is_empty(storage + "/ps"));
    // Before the store hears of the clear: its directory still names abc for service 5.
    ASSERT_TRUE(write(store, 5, "pst://ghi", "new"));
    // reset() forgets the entries in memory but erases no file, which is why ghi is still listed
    // at the end.
    store.reset();
    EXPECT_EQ(0u, store.directory().size());
    ASSERT_TRUE(write(store, 6, "pst://jkl", "new"));
    EXPECT_EQ((std::set<std::string>{"DVR/STORAGE/ps/ghi", "DVR/STORAGE/ps/jkl"}), driveListing());
    // An empty or missing folder clears too.
    fs::remove_all(storage + "/ps");
    EXPECT_TRUE(clearMhegPersistentStorage());
}

// The plain store (no header, no service rule) makes room by clearing the oldest files; the
// "pst://" store never does.
TEST_F(PstStore, TheSimpleStoreClearsForRoomAndClosesTwice) {
    SimpleMhegNvmPersistentStorage simple(10, 0);
    ASSERT_TRUE(simple.openFileForWriting(0, "pst://one", 8));
    ASSERT_TRUE(simple.writeToFile(8, "12345678"));
    EXPECT_FALSE(simple.writeToFile(1, "9"));  // past the opened size
    ASSERT_TRUE(simple.closeFile());
    EXPECT_TRUE(simple.closeFile()) << "a second close does nothing";
    // An oversized file is refused before any room is made, so "one" must survive the attempt.
    EXPECT_FALSE(simple.openFileForWriting(0, "pst://big", 11)) << "above the maximum, the capacity";
    EXPECT_TRUE(fs::exists(storage + "/ps/one"));
    ASSERT_TRUE(simple.openFileForWriting(0, "pst://two", 6));  // 2 bytes free: "one" goes
    ASSERT_TRUE(simple.writeToFile(6, "abcdef"));
    ASSERT_TRUE(simple.closeFile());
    EXPECT_FALSE(fs::exists(storage + "/ps/one"));
    MhegPstPersistentStorage store;
    ASSERT_TRUE(store.initialise());
    // Returns false even for one byte: this store does not give up files to make room.
    EXPECT_FALSE(store.clear(1));
    EXPECT_EQ(100u, store.maximumFileSize());
}

TEST_F(PstStore, TheHostFunctionsReportSizesAndZeroLengthFiles) {
    placeFile("zero", "");
    // A file of zero length counts as absent, although it is on the disk.
    EXPECT_EQ(0, DIRU_NvmFileExists("ps/zero"));
    EXPECT_EQ(1, DIRU_NvmFileWrite("ps/one", "12345", 5));
    EXPECT_EQ(1, DIRU_NvmFileExists("ps/one"));
    int size = 0;
    unsigned char* buffer = DIRU_NvmFileRead("ps/one", &size);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(5, size);
    // The buffer from DIRU_NvmFileRead belongs to the caller and goes back through this function.
    DIRU_NvmReleaseFileBuffer(buffer);
    EXPECT_EQ(nullptr, DIRU_NvmFileRead("ps/zero", &size));
    // size still held 5 from the read before, so the failed read must have set it to zero itself.
    EXPECT_EQ(0, size);
    EXPECT_EQ(5u, DIRU_NvmSpaceUsed("ps"));
    EXPECT_EQ(1, DIRU_NvmIsTruePersistentStorageEnabled());
    EXPECT_EQ(1, DIRU_NvmClear("ps", 0));
    EXPECT_EQ(0u, DIRU_NvmSpaceUsed("ps"));
    // Comes last because the calls above need the file layer up.
    zaz_fs_set_initialised(false);
    MhegPstPersistentStorage store;
    EXPECT_FALSE(store.initialise());  // the file layer is down
}

}  // namespace storestest
