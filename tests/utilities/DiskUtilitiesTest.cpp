// The directory helpers over the porting layer's real file interface, in a root folder of the
// test's own.
#include "utilities/DiskUtilities.h"

#include "porting/system/ZazDiskFileOperations.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a fresh temporary folder that also serves as the porting layer's root, installs
// the disk operations and marks the file system as initialised. TearDown undoes this in reverse
// and deletes the folder with all that the test left in it.
class DiskUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be a writable array, because mkdtemp replaces the six X characters in place.
        char folder[] = "/tmp/quolt-diskutils-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_root = folder;
        m_rootVariable.set(m_root);
        zaz_install_disk_file_operations();
        zaz_fs_set_initialised(true);
    }
    void TearDown() override {
        zaz_fs_set_initialised(false);
        m_rootVariable.restore();
        std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }

    // Joins by plain concatenation, so relative has to begin with a slash.
    std::string path(const std::string& relative) const { return m_root + relative; }
    // Creates missing parent folders first. The ASSERT leaves only this helper on failure, and the
    // calling test goes on. The temporary stream closes at the end of its statement, so the file
    // is complete on return.
    void write(const std::string& relative, const std::string& text) {
        std::string full = path(relative);
        std::string command = "mkdir -p '" + full.substr(0, full.rfind('/')) + "'";
        ASSERT_EQ(0, system(command.c_str()));
        std::ofstream(full) << text;
    }
    // Asks the operating system directly instead of the code under test, and is true for files and
    // folders alike.
    bool exists(const std::string& relative) const {
        struct stat info;
        return stat(path(relative).c_str(), &info) == 0;
    }

    std::string m_root;
    RootVariable m_rootVariable;
};

TEST_F(DiskUtilitiesTest, MakePathCreatesEveryMissingLevelButTheFirst) {
    EXPECT_TRUE(DiskUtils_MakePath(path("/A/B/C").c_str()));
    EXPECT_TRUE(exists("/A/B/C"));
    EXPECT_TRUE(DiskUtils_MakePath(path("/A/B").c_str()));  // there already
    // Doubled and trailing slashes count as single separators and produce no empty level.
    EXPECT_TRUE(DiskUtils_MakePath(path("//A//D/").c_str()));
    EXPECT_TRUE(exists("/A/D"));
    write("/file", "x");
    // A plain file that already has the name is not accepted as the folder.
    EXPECT_FALSE(DiskUtils_MakePath(path("/file").c_str()));
    EXPECT_FALSE(DiskUtils_MakePath("/quolt-no-such-top-folder"));  // the first level is never made
    EXPECT_FALSE(exists("/../quolt-no-such-top-folder"));
    // A drive that is not there (no stick in slot 0) has no folders to make.
    EXPECT_FALSE(DiskUtils_MakePath("0,a:/DVR/STORAGE/ps"));
}

TEST_F(DiskUtilitiesTest, EmptyingADirectoryTakesMatchesAndWholeSubfolders) {
    write("/recs/a.ts", "1");
    write("/recs/b.ts", "2");
    write("/recs/keep.inf", "3");
    // The folder itself matches *.ts, so it goes with all its contents, although deep/f does not
    // match the pattern.
    write("/recs/sub.ts/deep/f", "4");
    EXPECT_TRUE(DiskUtils_EmptyDirectory(path("/recs").c_str(), "*.ts"));
    EXPECT_FALSE(exists("/recs/a.ts"));
    EXPECT_FALSE(exists("/recs/sub.ts"));
    EXPECT_TRUE(exists("/recs/keep.inf"));
    EXPECT_FALSE(DiskUtils_IsDirectoryEmpty(path("/recs").c_str()));
    // A null pattern matches everything, including the keep.inf that the first call spared.
    EXPECT_TRUE(DiskUtils_EmptyDirectory(path("/recs").c_str(), nullptr));
    EXPECT_TRUE(DiskUtils_IsDirectoryEmpty(path("/recs").c_str()));
    EXPECT_TRUE(DiskUtils_EmptyDirectory(path("/recs").c_str(), nullptr));  // nothing left: a normal end
}

// A listing that fails is not an empty directory.
TEST_F(DiskUtilitiesTest, AFailedListingIsNotAnEmptyDirectory) {
    write("/dir/f", "x");
    zaz_fs_set_initialised(false);  // every listing now fails with 13
    EXPECT_FALSE(DiskUtils_IsDirectoryEmpty(path("/dir").c_str()));
    EXPECT_FALSE(DiskUtils_EmptyDirectory(path("/dir").c_str(), nullptr));
    EXPECT_FALSE(DiskUtils_EraseUnmatchedFiles(path("/dir").c_str(), 0, nullptr));
    // The size has no separate failure value: a failed listing gives 0, just as a pattern without
    // matches does.
    EXPECT_EQ(0u, DiskUtils_SizeOfDirectory(path("/dir/*").c_str()));
    zaz_fs_set_initialised(true);
    // The refused calls must not have deleted anything.
    EXPECT_TRUE(exists("/dir/f"));
}

TEST_F(DiskUtilitiesTest, SizesAddUpAndUnmatchedFilesGo) {
    write("/recs/r1.rec", std::string(100, 'a'));
    write("/recs/r1.inf", std::string(20, 'b'));
    write("/recs/idx.dat", std::string(3, 'c'));
    write("/recs/tmp.rec", std::string(7, 'd'));
    write("/recs/nodot", "e");
    write("/recs/sub/inner", "f");
    // The wildcard is part of the path itself. r1.rec and r1.inf add up to 100 + 20.
    EXPECT_EQ(120u, DiskUtils_SizeOfDirectory(path("/recs/r1.*").c_str()));
    EXPECT_EQ(0u, DiskUtils_SizeOfDirectory(path("/recs/*.none").c_str()));

    // Each entry pairs the beginning of a name with the beginning of an extension, and a file
    // stays if one entry fits both. An empty prefix fits any name, and ".d" is enough to keep
    // idx.dat.
    const DiskUtils_MatchFile keep[] = {{"r", ".rec"}, {"", ".inf"}, {"idx", ".d"}};
    EXPECT_TRUE(DiskUtils_EraseUnmatchedFiles(path("/recs").c_str(), 3, keep));
    EXPECT_TRUE(exists("/recs/r1.rec"));
    EXPECT_TRUE(exists("/recs/r1.inf"));
    EXPECT_TRUE(exists("/recs/idx.dat"));
    EXPECT_FALSE(exists("/recs/tmp.rec"));  // extension kept, prefix not
    // Without a dot there is no extension, so none of the three entries can fit.
    EXPECT_FALSE(exists("/recs/nodot"));
    EXPECT_TRUE(exists("/recs/sub/inner"));  // directories stay
}

TEST_F(DiskUtilitiesTest, UniqueNamesAvoidExistingFiles) {
    // Written only so that the folder exists.
    write("/recs/.keep", "");
    char name[DISKUTILS_PATH_BUFFER_SIZE];
    char full[DISKUTILS_PATH_BUFFER_SIZE];
    ASSERT_TRUE(DiskUtils_GenerateUniqueFilename("rec", "ts", path("/recs").c_str(), name, full));
    // Prefix, six hex digits, dash, four digits, dot and extension make 17 characters. The exact
    // length has to hold before name + 9 and the loop below can index into the text.
    ASSERT_EQ(3u + 6 + 1 + 4 + 1 + 2, strlen(name));
    EXPECT_EQ(0, strncmp(name, "rec", 3));
    EXPECT_STREQ("-0000.ts", name + 9);
    EXPECT_EQ(path("/recs/") + name, full);
    for (int i = 3; i < 9; ++i) EXPECT_TRUE(isxdigit(static_cast<unsigned char>(name[i]))) << name;

    // The candidate taken exists now; the next call moves on (or the clock did).
    write(std::string("/recs/") + name, "");
    char second[DISKUTILS_PATH_BUFFER_SIZE];
    ASSERT_TRUE(DiskUtils_GenerateUniqueFilename("rec", "ts", path("/recs").c_str(), second, full));
    EXPECT_STRNE(name, second);
    // A name too long for the buffers is refused instead of being cut short.
    EXPECT_FALSE(DiskUtils_GenerateUniqueFilename(std::string(2030, 'p').c_str(), "exten", path("/r").c_str(), name, full));
}

}  // namespace
