// Folder deletion under the browser's filter on the porting layer's fixed drive: included files
// and the folders they empty go, excluded files stay with the folders that hold them (result 2
// for the top folder only), a single file is deleted as a file, a missing path gives 1.
#include "app/mediabrowser/DeleteDirectory.h"
#include "tests/app/mediabrowser/HardDiskTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Excludes ".txt" files, as the browser's filter excludes the kinds it does not list.
class NoText : public AnyIVRAFileFilter {
public:
    bool isIncluded(const IVRAFilePath&, const UString& name) override {
        std::string text = name.charArray();
        return text.size() < 4 || text.compare(text.size() - 4, 4, ".txt") != 0;
    }
};

class DeleteDirectory : public HardDiskTest {
protected:
    int remove(const char* where) {
        failedPath = IVRAFilePath();
        failedName = UString();
        return recursiveDeleteDirectory(IVRAFilePath(where), filter, failedPath, failedName);
    }

    NoText filter;
    IVRAFilePath failedPath;
    UString failedName;
};

}  // namespace

TEST_F(DeleteDirectory, ExcludedFilesStayWithTheirFoldersAndTheTopFolderSaysNotEmpty) {
    writeFile("/mnt/sda2/tree/a.mp3", "a");
    writeFile("/mnt/sda2/tree/gone/b.mp3", "b");
    writeFile("/mnt/sda2/tree/gone/deeper/c.jpg", "c");
    writeFile("/mnt/sda2/tree/kept/notes.txt", "n");
    writeFile("/mnt/sda2/tree/kept/d.mp3", "d");
    makeFolder("/mnt/sda2/tree/empty");
    EXPECT_EQ(IVRAFilePath::NOT_EMPTY, remove("0,b:/tree"));
    EXPECT_FALSE(exists("/mnt/sda2/tree/a.mp3"));
    EXPECT_FALSE(exists("/mnt/sda2/tree/gone"));
    EXPECT_FALSE(exists("/mnt/sda2/tree/empty"));
    EXPECT_FALSE(exists("/mnt/sda2/tree/kept/d.mp3"));
    EXPECT_EQ("n", readFile("/mnt/sda2/tree/kept/notes.txt"));
    EXPECT_TRUE(failedPath.isEmpty());

    // Once only included files are left, the whole tree goes.
    unlink(path("/mnt/sda2/tree/kept/notes.txt").c_str());
    writeFile("/mnt/sda2/tree/kept/e.mp3", "e");
    EXPECT_EQ(IVRAFilePath::SUCCESS, remove("0,b:/tree"));
    EXPECT_FALSE(exists("/mnt/sda2/tree"));
}

TEST_F(DeleteDirectory, AFileIsDeletedAsAFileAndAMissingPathIsNotFound) {
    writeFile("/mnt/sda2/one.mp3", "1");
    EXPECT_EQ(IVRAFilePath::SUCCESS, remove("0,b:/one.mp3"));
    EXPECT_FALSE(exists("/mnt/sda2/one.mp3"));
    EXPECT_EQ(IVRAFilePath::NOT_FOUND, remove("0,b:/one.mp3"));
    EXPECT_EQ(IVRAFilePath::NOT_FOUND, remove("0,b:/none"));
}
