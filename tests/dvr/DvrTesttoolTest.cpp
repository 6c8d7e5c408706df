// The recording drive's console commands: deleting a file and a folder, listings, and the
// refusal of paths that climb out of their folder or name a partition's root.
#include "dvr/Testtool.h"
#include "tests/dvr/DvrIndexTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace dvrtesttooltest {

class DvrTesttoolTest : public dvrindextest::DriveTest {
protected:
    static void touch(const char* specification) {
        ZAZ_FsHandle h = nullptr;
        ASSERT_EQ(ZAZ_FS_OK, ZAZ_FsOpenFile(specification, ZAZ_FS_OPEN_TRUNCATE, &h));
        ZAZ_FsCloseFile(h);
    }
};

TEST_F(DvrTesttoolTest, PathsInsideAPartitionOnly) {
    struct Case {
        const char* argument;
        bool accepted;
    };
    const Case cases[] = {{"a:/DVR/x", true},   {"\"a:/DVR/with space\"", true}, {",a:/DVR/x", true}, {"a:/", false},
                          {"a:", false},         {"a:///", false},               {"a:/../etc", false}, {"a:/DVR/../../x", false},
                          {"a:/DVR/..", false},  {"DVR/x", false},               {"", false},          {"a:/DVR/..x", true}};
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(c.accepted, dvr::Testtool::pathOf(c.argument, path)) << c.argument;
    }
}

TEST_F(DvrTesttoolTest, DeletingAndListing) {
    ZAZ_FsCreateDirectory("0,a:/DVR/OLD");
    touch("0,a:/DVR/OLD/one");
    touch("0,a:/DVR/two");
    testing::internal::CaptureStdout();
    dvr::Testtool::listDirectory("a:/DVR");
    dvr::Testtool::removeFile(",a:/DVR/two");
    dvr::Testtool::removeDirectory("a:/DVR/OLD");
    dvr::Testtool::removeDirectory("a:/");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("#*Directory listing of \"0,a:/DVR\":")) << out;
    EXPECT_NE(std::string::npos, out.find("two")) << out;
    EXPECT_NE(std::string::npos, out.find("#*Deleting file \"0,a:/DVR/two\":")) << out;
    EXPECT_NE(std::string::npos, out.find("Refused path \"a:/\"")) << out;
    EXPECT_FALSE(exists("0,a:/DVR/two"));
    EXPECT_FALSE(exists("0,a:/DVR/OLD"));
    EXPECT_TRUE(exists("0,a:/DVR/RECSINFO"));
}

}  // namespace dvrtesttooltest
