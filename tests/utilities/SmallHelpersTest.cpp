/*
 * Pins the edge cases of four small helpers, each called directly with no fixture or shared state.
 * Path and unit conversion are checked against fixed results, the id type by its equality rules,
 * the build texts by their shape and the maths wrappers against the standard library.
 */
#include "utilities/DiruSourceId.h"
#include "utilities/DiskUtilities.h"
#include "utilities/QuoltBuildInfo.h"
#include "utilities/QuoltMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

TEST(DiskUtilities, ExtractPathKeepsWhatPrecedesTheLastSlash) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"0,C:/A/file.txt", "0,C:/A"}, {"file.txt", ""}, {"/file", ""}, {"0,C:/A/B/", "0,C:/A/B"}, {"", ""},
    };
    for (const auto& c : cases) {
        char out[DISKUTILS_PATH_BUFFER_SIZE];
        // Filled with non-zero bytes so that a result without its terminator, above all the empty
        // folder, fails the text comparison.
        memset(out, 'x', sizeof out);
        EXPECT_EQ(strlen(c.folder), DiskUtils_ExtractPath(c.path, out)) << c.path;
        EXPECT_STREQ(c.folder, out) << c.path;
    }
}

TEST(DiskUtilities, KilobytesToBytesDoesNotOverflow) {
    EXPECT_EQ(0u, DiskUtils_convertKbToBytes(0));
    EXPECT_EQ(1024u, DiskUtils_convertKbToBytes(1));
    // The largest 32-bit count needs a 64-bit product; in 32 bits it would wrap to 4294966272.
    EXPECT_EQ(4294967295ull * 1024u, DiskUtils_convertKbToBytes(4294967295u));
}

TEST(DiruSourceId, InvalidIdsAreEqualWhateverTheirValue) {
    DiruSourceId none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(0, none.value());
    DiruSourceId five(5);
    EXPECT_TRUE(five.isValid());
    EXPECT_EQ(5, five.value());

    EXPECT_TRUE(none == DiruSourceId());
    EXPECT_TRUE(five == DiruSourceId(5));
    EXPECT_TRUE(five != DiruSourceId(6));
    EXPECT_TRUE(five != none);
    EXPECT_TRUE(DiruSourceId(0) != none);  // valid 0 differs from absent
}

TEST(BuildInfo, TextsHaveTheirFormats) {
    std::string id = getQuoltBuildId();
    // FullMatch covers the whole text, so anything after the six dash-separated number groups
    // fails.
    EXPECT_TRUE(testing::internal::RE::FullMatch(
        id, testing::internal::RE(".+-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}")))
        << id;
    std::string revision = getSVNRevisionInfo();
    EXPECT_TRUE(testing::internal::RE::FullMatch(revision, testing::internal::RE("[0-9]+"))) << revision;
}

TEST(QuoltMath, WrapsTanAndAtan) {
    EXPECT_DOUBLE_EQ(std::tan(0.5), quolt_tan(0.5));
    EXPECT_DOUBLE_EQ(std::atan(2.0), quolt_arctan(2.0));
    EXPECT_NEAR(1.0, quolt_tan(quolt_arctan(1.0)), 1e-12);
}
