// Content references as the MHEG stand-in reads boot application names: the parts parsed, the
// reference joined with its source, names that form no reference refused; the stand-in's start
// and stop recorded.
#include "slx/dsmcc/FileReference.h"
#include "slx/dsmcc/MhegPostRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace filereferencetest {

struct ParseCase {
    const char* text;
    const char* source;
    const char* origin;
    const char* path;
    const char* filename;
    bool valid;
};

class FileReferenceParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FileReferenceParseTest, SplitsIntoItsParts) {
    const ParseCase& c = GetParam();
    FileReference reference(c.text);
    EXPECT_EQ(c.valid, reference.isValid());
    if (!c.valid) return;
    EXPECT_EQ(c.source, reference.source());
    EXPECT_EQ(c.origin, reference.origin());
    EXPECT_EQ(c.path, reference.path(false));
    EXPECT_EQ(c.filename, reference.filename());
    EXPECT_EQ(std::string(c.text), reference.charArray());
}

INSTANTIATE_TEST_SUITE_P(
    References, FileReferenceParseTest,
    ::testing::Values(ParseCase{"/a", "", "/", "", "a", true}, ParseCase{"a", "", "", "", "a", true},
                      ParseCase{"~//startup", "~", "//", "", "startup", true},
                      ParseCase{"DSM://apps/news/main", "DSM:", "//", "apps/news/", "main", true},
                      ParseCase{"CI://x", "CI:", "//", "", "x", true}, ParseCase{"", "", "", "", "", false},
                      ParseCase{"/apps/", "", "", "", "", false}, ParseCase{"/apps//a", "", "", "", "", false},
                      ParseCase{"///a", "", "", "", "", false}, ParseCase{"/a\tb", "", "", "", "", false},
                      ParseCase{"D$M://a", "", "", "", "", false}));

TEST(FileReferenceTest, NullAndOverlongTextsAreInvalid) {
    EXPECT_FALSE(FileReference(nullptr).isValid());
    std::string longName = "/" + std::string(FileReference::kMaxLength, 'a');
    EXPECT_FALSE(FileReference(longName.c_str()).isValid());
}

TEST(FileReferenceTest, JoinsFourParts) {
    FileReference reference("~", "//", "apps/", "main");
    EXPECT_TRUE(reference.isValid());
    EXPECT_STREQ("~//apps/main", reference.charArray());
    EXPECT_EQ(12u, reference.size());
}

TEST(FileReferenceTest, CollapsesDotDotSegments) {
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    const Case cases[] = {{"a/b/../../c/", true, "c/"}, {"a/../../b/", false, ""}, {"x/.../", true, "x/.../"},
                          {"", true, ""},               {"../a/", false, ""},     {"a/b/../c/", true, "a/c/"},
                          {"ab../c/", true, "ab../c/"}, {"a/./../b/", true, "a/b/"}};
    for (const Case& c : cases) {
        std::string out = "unchanged";
        EXPECT_EQ(c.ok, FileReference::resolveRelativePath(c.in, out)) << c.in;
        if (c.ok) EXPECT_EQ(c.out, out) << c.in;
    }
    EXPECT_EQ("a/c/", FileReference("DSM://a/b/../c/x").path(true));
    EXPECT_EQ("", FileReference("DSM://a/../../x").path(true));
    EXPECT_EQ("a/b/../c/", FileReference("DSM://a/b/../c/x").path(false));
}

TEST(FileReferenceTest, RelativeAbsoluteAndEquality) {
    EXPECT_TRUE(FileReference("DSM://a/b/c.mhg").isAbsolute());
    EXPECT_TRUE(FileReference("DSM://a/b/c.mhg").isFile());
    EXPECT_TRUE(FileReference("~/x.mhg").isRelative());
    EXPECT_TRUE(FileReference("a/b/../c").isRelative());
    EXPECT_TRUE(FileReference("DSM://a/../b/x").isRelative());
    EXPECT_TRUE(FileReference("//a").isRelative());  // no source
    EXPECT_TRUE(FileReference("DSM://a/b") == FileReference("DSM://a/b"));
    EXPECT_FALSE(FileReference("DSM://a/b") == FileReference("DSM://a/c"));
    EXPECT_FALSE(FileReference("/apps/") == FileReference::invalid);  // same validity, other text
    EXPECT_TRUE(FileReference() == FileReference::invalid);
    EXPECT_FALSE(FileReference::invalid.isValid());
    EXPECT_TRUE(FileReference::invalid.isDirectory());
    for (const char* path : {"", "a/", "a/b/"}) EXPECT_TRUE(FileReference::isValidPath(path)) << path;
    for (const char* path : {"/a/", "a", "a//b/"}) EXPECT_FALSE(FileReference::isValidPath(path)) << path;
    EXPECT_TRUE(FileReference::isRelativePath("../a"));
    EXPECT_TRUE(FileReference::isRelativePath("a/../b"));
    EXPECT_FALSE(FileReference::isRelativePath("a../b"));
}

TEST(MhegStandInTest, RecordsTheParsedPathAndTheJoinedReference) {
    MhegPostRecorder recorder;
    recorder.bootApplicationAvailable("~", "/apps/main", 3);
    recorder.bootApplicationAvailable("~", "/apps//main", 4);  // no valid reference: not posted
    recorder.bootApplicationAvailable("~", "", 5);
    auto posts = recorder.posts();
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ("boot", posts[0].kind);
    EXPECT_EQ("/apps/main", posts[0].path);
    EXPECT_EQ("~//apps/main", posts[0].reference);
    std::string path;
    int index = -1;
    ASSERT_TRUE(recorder.lastBootApplication(path, index));
    EXPECT_EQ("/apps/main", path);
    EXPECT_EQ(3, index);
}

TEST(MhegStandInTest, StartAndStopAreRecorded) {
    MhegPostRecorder recorder;
    EXPECT_TRUE(recorder.start());
    EXPECT_TRUE(recorder.stop());
    auto posts = recorder.posts();
    ASSERT_EQ(2u, posts.size());
    EXPECT_EQ("start", posts[0].kind);
    EXPECT_EQ("stop", posts[1].kind);
}

}  // namespace filereferencetest
