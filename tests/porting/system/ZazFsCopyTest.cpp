#include "porting/system/zaz_fs_copy.h"

#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned entriesIn(const std::string& folder) {
    unsigned count = 0;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return 0;
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) ++count;
    }
    closedir(dir);
    return count;
}

TEST(ZazFsCopyTest, BadArgumentsGiveGeneralFailure) {
    TempRoot root;
    char buffer[4];
    EXPECT_EQ(ZAZ_FS_FAILURE, copyFileToMemory(nullptr, 4, 0, "/x"));
    EXPECT_EQ(ZAZ_FS_FAILURE, copyFileToMemory(buffer, 0, 0, "/x"));
    EXPECT_EQ(ZAZ_FS_FAILURE, copyMemoryToFile(nullptr, 4, 0, "/x"));
    EXPECT_EQ(ZAZ_FS_FAILURE, copyMemoryToFile(buffer, 0, 0, "/x"));
    // The folder of the file is made one level only.
    EXPECT_EQ(ZAZ_FS_FAILURE, copyMemoryToFile(buffer, 4, 0, "/a/b/c.bin"));
    EXPECT_EQ(ZAZ_FS_FAILURE, copyFileToMemory(buffer, 4, 0, "/a/b/c.bin"));
}

TEST(ZazFsCopyTest, ReadingAMissingFileCreatesItEmptyAndReportsEndOfFile) {
    TempRoot root;
    char buffer[4];
    EXPECT_EQ(ZAZ_FS_END_OF_FILE, copyFileToMemory(buffer, 4, 0, "/missing.bin"));
    EXPECT_EQ(0, access(root.at("/missing.bin").c_str(), F_OK));
    EXPECT_TRUE(fileText(root.at("/missing.bin")).empty());
}

TEST(ZazFsCopyTest, ReadsFromTheOffsetAndReportsShortReads) {
    TempRoot root;
    std::ofstream(root.at("/f.bin"), std::ios::binary) << "0123456789";
    char buffer[8] = {};
    EXPECT_EQ(ZAZ_FS_OK, copyFileToMemory(buffer, 4, 3, "/f.bin"));
    EXPECT_EQ(0, memcmp(buffer, "3456", 4));
    EXPECT_EQ(ZAZ_FS_END_OF_FILE, copyFileToMemory(buffer, 8, 6, "/f.bin"));
    EXPECT_EQ(0, memcmp(buffer, "6789", 4));
    EXPECT_EQ(ZAZ_FS_END_OF_FILE, copyFileToMemory(buffer, 8, 20, "/f.bin"));
}

TEST(ZazFsCopyTest, WritesAtTheOffsetKeepTheRestAndLeaveNoTemporaryFile) {
    TempRoot root;
    EXPECT_EQ(ZAZ_FS_OK, copyMemoryToFile("abcdef", 6, 0, "/data/settings.bin"));
    EXPECT_EQ("abcdef", fileText(root.at("/data/settings.bin")));
    EXPECT_EQ(ZAZ_FS_OK, copyMemoryToFile("XY", 2, 2, "/data/settings.bin"));
    EXPECT_EQ("abXYef", fileText(root.at("/data/settings.bin")));
    EXPECT_EQ(ZAZ_FS_OK, copyMemoryToFile("Z", 1, 8, "/data/settings.bin"));
    EXPECT_EQ(std::string("abXYef\0\0Z", 9), fileText(root.at("/data/settings.bin")));
    EXPECT_EQ(1u, entriesIn(root.at("/data")));
}

}  // namespace
