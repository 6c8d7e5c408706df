#include "utilities/QuoltStringHelpers.h"

#include <gtest/gtest.h>

#include <memory>

TEST(QuoltStringHelpers, BoundedLength) {
    EXPECT_EQ(2u, quolt_strnlen("abc", 2));
    EXPECT_EQ(3u, quolt_strnlen("abc", 10));
    EXPECT_EQ(0u, quolt_strnlen("", 5));
    EXPECT_EQ(0u, quolt_strnlen("abc", 0));
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(3u, quolt_strnlen(unterminated, 3));  // never looks past n bytes
}

TEST(QuoltStringHelpers, Duplicate) {
    std::unique_ptr<char[]> copy(quolt_strdup("channel"));
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("channel", copy.get());
    std::unique_ptr<char[]> empty(quolt_strdup(""));
    ASSERT_NE(nullptr, empty);
    EXPECT_STREQ("", empty.get());
    EXPECT_EQ(nullptr, quolt_strdup(nullptr));
}

TEST(QuoltStringHelpers, CaseInsensitiveComparison) {
    EXPECT_EQ(0, quolt_strcasecmp("Hello", "hELLO"));
    EXPECT_EQ(0, quolt_strcasecmp("", ""));
    EXPECT_GT(quolt_strcasecmp("_", "a"), 0);  // letters compare in upper case
    EXPECT_EQ('_' - 'A', quolt_strcasecmp("_", "a"));
    EXPECT_LT(quolt_strcasecmp("abc", "abd"), 0);
    EXPECT_LT(quolt_strcasecmp("ab", "abc"), 0);
    EXPECT_GT(quolt_strcasecmp("abc", "ab"), 0);
    EXPECT_GT(quolt_strcasecmp("\xE9", "a"), 0);  // bytes compare as unsigned values

    EXPECT_EQ(0, quolt_strncasecmp("HelloX", "hELLOy", 5));
    EXPECT_NE(0, quolt_strncasecmp("HelloX", "hELLOy", 6));
    EXPECT_EQ(0, quolt_strncasecmp("a", "b", 0));
    EXPECT_EQ(0, quolt_strncasecmp("ab", "AB", 10));  // stops at the end of both
    EXPECT_LT(quolt_strncasecmp("ab", "abc", 10), 0);
}

TEST(QuoltStringHelpers, CaseInsensitiveSearch) {
    const char* hello = "Hello";
    EXPECT_EQ(hello + 2, quolt_strcasestr(hello, "LL"));
    EXPECT_EQ(hello, quolt_strcasestr(hello, "hello"));
    EXPECT_EQ(hello + 4, quolt_strcasestr(hello, "O"));
    EXPECT_EQ(hello, quolt_strcasestr(hello, ""));
    EXPECT_EQ(nullptr, quolt_strcasestr(hello, "lloo"));  // would run past the end
    EXPECT_EQ(nullptr, quolt_strcasestr(hello, "x"));
    EXPECT_EQ(nullptr, quolt_strcasestr("", ""));
    EXPECT_EQ(nullptr, quolt_strcasestr("", "a"));
    char mutableText[] = "abcABC";
    char* found = quolt_strcasestr(mutableText, "cab");
    EXPECT_EQ(mutableText + 2, found);
}
