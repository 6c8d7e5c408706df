// Content references: the four parts of a text, what keeps no text and what keeps it but is
// invalid, the collapsing of ".." segments, relative and absolute references, directories and
// equality; boot application names as the MHEG stand-in reads them (a name that forms no reference
// to a file refused) and its start and stop recorded.
#include "slx/dsmcc/FileReference.h"
#include "slx/dsmcc/MhegPostRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace filereferencetest {

struct ParseCase {
    const char* text;
    bool valid;
    bool keepsText;
    const char* source;
    const char* origin;
    const char* path;
    const char* filename;
};

class FileReferenceParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FileReferenceParseTest, SplitsIntoItsPartsAndValidates) {
    const ParseCase& c = GetParam();
    FileReference reference(c.text);
    EXPECT_EQ(c.valid, reference.isValid());
    EXPECT_EQ(c.keepsText ? std::string(c.text) : std::string(), reference.asString());
    EXPECT_EQ(c.source, reference.source());
    EXPECT_EQ(c.origin, reference.origin());
    EXPECT_EQ(c.path, reference.path(false));
    EXPECT_EQ(c.filename, reference.filename());
    EXPECT_EQ(reference.asString(), reference.source() + reference.origin() + reference.path(false) + reference.filename());
    // The same from a string.
    EXPECT_TRUE(reference == FileReference(std::string(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    References, FileReferenceParseTest,
    ::testing::Values(ParseCase{"DSM://a/b/c.mhg", true, true, "DSM:", "//", "a/b/", "c.mhg"},
                      ParseCase{"DSM://a/b/", true, true, "DSM:", "//", "a/b/", ""},  // a directory
                      ParseCase{"DSM:", false, false, "", "", "", ""},                // only a source
                      ParseCase{"DSM:a/b", false, false, "", "", "", ""},             // a source, then no "/"
                      ParseCase{"DSM:///a", false, false, "", "", "", ""},            // three "/"
                      ParseCase{"~", false, false, "", "", "", ""},
                      ParseCase{"~x", false, false, "", "", "", ""},
                      ParseCase{"~/x.mhg", true, true, "~", "/", "", "x.mhg"},
                      ParseCase{"~//a", true, true, "~", "//", "", "a"},
                      ParseCase{"a/b/../c", true, true, "", "", "a/b/../", "c"},
                      ParseCase{"DSM://a/../b/x", true, true, "DSM:", "//", "a/../b/", "x"},
                      ParseCase{"DSM://../x", false, true, "DSM:", "//", "../", "x"},  // climbs above the root
                      ParseCase{"/../x", true, true, "", "/", "../", "x"},             // relative: may climb
                      ParseCase{"http://host:8080/dir/f?x=1", true, true, "http:", "//", "host:8080/dir/", "f?x=1"},
                      ParseCase{"a/:/b", true, true, "", "", "a/:/", "b"},  // a ":" between two "/" is the path's
                      ParseCase{"D5M://x", false, true, "D5M:", "//", "", "x"},
                      ParseCase{"://x", false, true, ":", "//", "", "x"},
                      ParseCase{"/apps//a", false, true, "", "/", "apps//", "a"},
                      ParseCase{"///a", false, false, "", "", "", ""},
                      ParseCase{"/a", true, true, "", "/", "", "a"}, ParseCase{"a", true, true, "", "", "", "a"},
                      ParseCase{"CI://x", true, true, "CI:", "//", "", "x"},
                      ParseCase{"hybrid://lib/font.ttf", true, true, "hybrid:", "//", "lib/", "font.ttf"},
                      ParseCase{"/a\tb", true, true, "", "/", "", "a\tb"},
                      ParseCase{"", false, false, "", "", "", ""}));

TEST(FileReferenceTest, NullAndOverlongTextsAreInvalid) {
    EXPECT_FALSE(FileReference(static_cast<const char*>(nullptr)).isValid());
    std::string longest = "/" + std::string(FileReference::kMaxLength - 1, 'a');
    EXPECT_TRUE(FileReference(longest.c_str()).isValid());
    std::string longName = longest + "a";
    EXPECT_FALSE(FileReference(longName.c_str()).isValid());
    EXPECT_EQ(0u, FileReference(longName).size());
    EXPECT_FALSE(FileReference("", "/", "", std::string(FileReference::kMaxLength, 'a')).isValid());
    // A string is read up to a zero byte.
    EXPECT_EQ("/a", FileReference(std::string("/a\0/b", 5)).asString());
}

TEST(FileReferenceTest, JoinsFourParts) {
    FileReference reference("~", "//", "apps/", "main");
    EXPECT_TRUE(reference.isValid());
    EXPECT_STREQ("~//apps/main", reference.charArray());
    EXPECT_EQ(12u, reference.size());
    EXPECT_TRUE(FileReference("DSM:", "//", "a/", "").isDirectory());
    EXPECT_TRUE(FileReference("DSM:", "//", "a/", "").isValid());
    // Parts that break their rules: kept, invalid.
    EXPECT_FALSE(FileReference("DSM:", "///", "", "a").isValid());
    EXPECT_FALSE(FileReference("DSM:", "//", "a", "b").isValid());
    EXPECT_FALSE(FileReference("DSM:", "//", "", "a/b").isValid());
    EXPECT_FALSE(FileReference("DSM:", "//", "../", "a").isValid());
    EXPECT_STREQ("DSM:///a", FileReference("DSM:", "///", "", "a").charArray());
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
        if (c.ok) {
            EXPECT_EQ(c.out, out) << c.in;
        }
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
    EXPECT_FALSE(FileReference("/apps//") == FileReference::invalid);  // same validity, other text
    // The same text split otherwise, invalid: not equal.
    EXPECT_EQ(FileReference("DSM://a/b").asString(), FileReference("DSM:", "//", "", "a/b").asString());
    EXPECT_FALSE(FileReference("DSM://a/b") == FileReference("DSM:", "//", "", "a/b"));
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
    recorder.bootApplicationAvailable("~", "/apps/", 6);  // a directory: not posted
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
