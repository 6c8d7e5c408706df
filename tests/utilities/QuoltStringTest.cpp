/*
 * Checks how quolt::String handles empty, null, out-of-range and self-referring input, along with
 * comparison, number output and case changes. Each test builds its own strings, so no state passes
 * between tests and their order is free. Contents are mostly compared through bytes(), which
 * copies length() bytes and so also shows NUL bytes that a C string comparison would stop at.
 * Comparisons of charArray() results test addresses instead, to prove that empty strings share one
 * text.
 */
#include "utilities/QuoltString.h"

#include <gtest/gtest.h>

#include <string>

using quolt::String;

namespace {
std::string bytes(const String& s) { return std::string(s.charArray(), s.length()); }
}  // namespace

TEST(QuoltString, EmptyStringsShareOneValidText) {
    String a, b(nullptr), c("");
    EXPECT_EQ(a.charArray(), b.charArray());
    EXPECT_EQ(a.charArray(), c.charArray());
    EXPECT_STREQ("", a.charArray());
    a.append(static_cast<const char*>(nullptr));
    a.append("abc", 0u);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(b.charArray(), a.charArray());
    // A string that once held text must return to the shared empty text too, not keep a buffer of
    // its own.
    String d("x");
    d.truncate(0);
    EXPECT_EQ(b.charArray(), d.charArray());
}

TEST(QuoltString, ComparisonTable) {
    // The "\x80" row fixes bytes as unsigned: 0x80 is 128 and sorts after 'a' (97), where a signed
    // char would make it -128.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0}, {"abc", "abc", 0},
                 {"b", "abc", 1},   {"\x80", "a", 1}, {"", "a", -1}};
    for (const Case& c : cases) {
        int result = String(c.a).compare(String(c.b));
        // Only the sign of compare() is checked, so a result of -99 becomes 0 - 1 = -1.
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.sign == 0, String(c.a) == c.b);
        EXPECT_EQ(c.sign < 0, String(c.a) < String(c.b));
        EXPECT_EQ(c.sign > 0, c.b < String(c.a));
    }
    EXPECT_GT(String("abc").compare(nullptr), 0);  // a null text counts as empty
    // Prefix comparison: the count is lowered to the shorter length; a null text gives 0.
    EXPECT_EQ(0, String("abc").compare("ab", 3));
    EXPECT_EQ(0, String("ab").compare("abc", 3));
    EXPECT_NE(0, String("abd").compare("abc", 3));
    EXPECT_EQ(0, String("anything").compare(nullptr, 5));
}

TEST(QuoltString, RangesAndIndexing) {
    String six("abcdef");
    EXPECT_EQ("", bytes(String(six, 2, 5)));  // 2 + 5 passes the end
    EXPECT_EQ("bcdef", bytes(String(six, 1, 5)));
    String appended("x");
    appended.append(six, 4, 3);  // out of range: nothing
    EXPECT_EQ("x", bytes(appended));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which a plain check of offset + count against the
    // length 6 would let through.
    appended.append(six, 0xFFFFFFFFu, 2);  // an offset that would wrap round is refused too
    EXPECT_EQ("x", bytes(appended));
    appended.append(six, 4, 2);
    EXPECT_EQ("xef", bytes(appended));

    // The const reference selects the const operator[], which may read the terminator at index 6.
    const String& constSix = six;
    EXPECT_EQ('\0', constSix[6]);
    six[6] = 'Z';  // the scratch byte: the string does not change
    EXPECT_EQ("abcdef", bytes(six));
    six[0] = 'A';
    EXPECT_EQ("Abcdef", bytes(six));
    EXPECT_EQ(2, six.indexOf('c'));
    EXPECT_EQ(-1, six.indexOf('z'));
}

TEST(QuoltString, AppendKeepsNulBytesAndSelfAppendDoubles) {
    String s("ab");
    s.append("\0c", 2);
    EXPECT_EQ(4u, s.length());
    EXPECT_STREQ("ab", s.charArray());
    String t("xyz");
    // The source is the string's own buffer, so append must still read the old text if it has to
    // grow.
    t.append(t);
    EXPECT_EQ("xyzxyz", bytes(t));
    t += t.charArray() + 3;
    EXPECT_EQ("xyzxyzxyz", bytes(t));
}

TEST(QuoltString, TruncateEndsWithNumbersAndCase) {
    String s("Hello");
    s.truncate(5);
    s.truncate(99);
    EXPECT_EQ("Hello", bytes(s));
    s.truncate(3);
    EXPECT_EQ("Hel", bytes(s));
    EXPECT_TRUE(s.endsWith(""));
    EXPECT_TRUE(s.endsWith(nullptr));
    EXPECT_TRUE(s.endsWith("el"));
    EXPECT_FALSE(s.endsWith("xHel"));
    s.toUpper();
    EXPECT_EQ("HEL", bytes(s));
    s.toLower();
    EXPECT_EQ("hel", bytes(s));

    String n;
    // The '\0' adds nothing; bytes() would show it between the 5 and the x.
    n << -12 << ',' << 4294967295u << '\0' << 'x';
    EXPECT_EQ("-12,4294967295x", bytes(n));
    EXPECT_EQ("-2147483648", bytes(String::fromInt32(-2147483647 - 1)));
    EXPECT_EQ("7", bytes(String::fromUInt32(7)));
    EXPECT_EQ("abcd", bytes(String("ab") + "cd"));
    EXPECT_EQ("abcd", bytes("ab" + String("cd")));
}
