/*
 * Pins the behaviour of a UTF-8 text class with tables of inputs and expected bytes. Bytes are
 * checked as they enter a text, and what cannot form a character becomes a question mark; the
 * later tests build on that rule. Lengths, parts, searches and padding count characters, while
 * ranges of another text and digit parsing use byte offsets. Many tables include counts near the
 * unsigned maximum, where position plus count would wrap. Buffer addresses are compared to tell an
 * in-place change, a shared empty text or a fresh allocation apart.
 */
#include "utilities/UString.h"
#include "tests/utilities/UtilitiesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using utilitiestest::bytesOf;

// Passes the size explicitly, so a zero byte inside the string reaches the class and does not end
// the text early.
UString text(const std::string& bytes) { return UString(bytes.data(), static_cast<unsigned>(bytes.size())); }

// A few characters of each width: e-acute (2 bytes), euro sign (3 bytes).
const std::string kE = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";
// Two bytes wide like kE, so one can replace the other without changing the byte length.
const std::string kUe = "\xC3\xBC";

}  // namespace

// ---- The character check on every byte that enters a text ----

struct RepairCase {
    std::string in;
    std::string stored;
    // Counted in characters of the stored text, not in bytes.
    unsigned length;
};

TEST(UString, AppendedBytesPassTheCharacterCheck) {
    const RepairCase cases[] = {
        {"\x41\x80\x42", "A?B", 3},
        {std::string("\x41\x00\x42", 3), "A?B", 3},
        {"\xC3", "?", 1},
        {"\xE2\x82", "??", 2},
        {"\xC3\x41", "\xC3\x41", 1},                  // bytes after a first byte are not examined
        {"a" + kE + kEuro, "a" + kE + kEuro, 3},
        {"\x80\xBF", "??", 2},
        {"a\xF0\x9F", "a??", 3},                       // cut four-byte sequence
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 1},   // a four-byte sequence that fits stays one character
        {"\xFF\x80\x80\x80\x80\x80\x80\x80", "\xFF\x80\x80\x80\x80\x80\x80\x80", 1},
        {"\xFF\x80\x80", "???", 3},
        {std::string("\x00", 1), "?", 1},
        {"ab\xE2\x82\xAC\xE2", "ab" + kEuro + "?", 4},
    };
    for (const RepairCase& c : cases) {
        UString s = text(c.in);
        EXPECT_EQ(c.stored, bytesOf(s)) << "input " << testing::PrintToString(c.in);
        EXPECT_EQ(c.length, s.length()) << testing::PrintToString(c.in);
        EXPECT_TRUE(s.isValid());
        // Repeated behind existing text: what was stored before must not change how the new bytes
        // are judged.
        UString appended("x");
        appended.append(c.in.data(), static_cast<unsigned>(c.in.size()));
        EXPECT_EQ("x" + c.stored, bytesOf(appended));
    }
}

TEST(UString, TheCheckCoversOnlyTheAppendedBytesSoACharacterSplitOverTwoAppendsIsLost) {
    UString s("a\xC3");
    EXPECT_EQ("a?", bytesOf(s));
    // C3 A9 would be one character, but C3 was already replaced when it came alone, and A9 on its
    // own is a stray continuation byte.
    s.append("\xA9");
    EXPECT_EQ("a??", bytesOf(s));
    EXPECT_EQ(3u, s.length());
}

TEST(UString, KeptInvalidSequenceDecodesToItsFirstByte) {
    UString s("\xC3\x41");
    EXPECT_EQ(1u, s.length());
    // The 41 is no continuation byte, so it is not merged in; merging its low bits would give
    // 0xC1.
    EXPECT_EQ(0xC3, s.charAt(0));
}

// ---- Byte ranges of another text (clamped to that text) ----

struct RangeCase {
    // Both numbers are bytes, unlike the character positions used for parts further down, so a
    // range can cut a character in two.
    unsigned offset;
    unsigned count;
    std::string expected;
};

// The count has to be cut to what remains after the offset without adding the two first:
// 0xFFFFFFF0 + 0x20 wraps to 0x10, and 1 + 0xFFFFFFFF wraps to 0. The copied range then passes the
// character check again, so half an e-acute arrives as '?'.
TEST(UString, ByteRangeCopyAndAppendAreClampedToTheOtherText) {
    const UString source = text("ab" + kE + "z");  // 5 bytes
    const RangeCase cases[] = {
        {0, 5, "ab" + kE + "z"},
        {2, 2, kE},
        {2, 1, "?"},        // cuts the e-acute after its first byte
        {3, 2, "?z"},       // starts on its continuation byte
        {4, 100, "z"},      // count cut to what remains
        {1, 0xFFFFFFFFu, "b" + kE + "z"},
        {5, 1, ""},         // offset at the end
        {6, 1, ""},
        {0xFFFFFFFFu, 0xFFFFFFFFu, ""},
        {0xFFFFFFF0u, 0x20u, ""},  // offset + count would wrap around
        {0, 0, ""},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " count " << c.count);
        EXPECT_EQ(c.expected, bytesOf(UString(source, c.offset, c.count)));
        UString appended("x");
        appended.append(source, c.offset, c.count);
        EXPECT_EQ("x" + c.expected, bytesOf(appended));
        EXPECT_TRUE(appended.isValid());
    }
}

TEST(UString, ByteRangeOfItselfAndOfTheEmptyText) {
    UString s("abcdef");
    // Source and target are the same text, so the bytes must survive its growth. From offset 2
    // only 4 of the 100 bytes exist, which adds "cdef".
    s.append(s, 2, 100);
    EXPECT_EQ("abcdefcdef", bytesOf(s));
    UString empty;
    EXPECT_TRUE(UString(empty, 0, 10).isEmpty());
    EXPECT_TRUE(UString(empty, 10, 10).isEmpty());
}

// ---- Construction, copying, the shared empty text ----

TEST(UString, EmptyTextsShareOneStaticTextAndNullGivesEmpty) {
    UString a;
    UString b(static_cast<const char*>(nullptr));
    UString c("");
    UString d("x");
    // Clearing returns to the shared empty text and does not keep a buffer of its own, as the
    // equal addresses below show.
    d.clear();
    EXPECT_EQ(a.charArray(), b.charArray());
    EXPECT_EQ(a.charArray(), c.charArray());
    EXPECT_EQ(a.charArray(), d.charArray());
    EXPECT_STREQ("", a.charArray());
    // Null and a zero count are both appends of nothing; the cast selects the overload for C
    // strings.
    a.append(static_cast<const char*>(nullptr));
    a.append("abc", 0);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(0u, a.length());
    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.isEmpty());
}

TEST(UString, CopiesOwnTheirBytesAndSelfOperationsAreSafe) {
    UString a = text("abc" + kE);
    UString b(a);
    // Different addresses mean that the copy has its own buffer, so appending to b cannot reach a.
    EXPECT_NE(a.charArray(), b.charArray());
    b.append("z");
    EXPECT_EQ("abc" + kE, bytesOf(a));
    a = a;
    EXPECT_EQ("abc" + kE, bytesOf(a));
    a.append(a);
    EXPECT_EQ("abc" + kE + "abc" + kE, bytesOf(a));
    // The source lies in the buffer that the assignment replaces, so its bytes must be taken over
    // before that buffer is given up. Offset 3 skips "abc".
    a = a.charArray() + 3;  // assigning a text that lies inside the string
    EXPECT_EQ(kE + "abc" + kE, bytesOf(a));
    a.assign("xy\x80", 3);
    EXPECT_EQ("xy?", bytesOf(a));
    UString c("one");
    UString d("two");
    c.swap(d);
    EXPECT_EQ("two", bytesOf(c));
    EXPECT_EQ("one", bytesOf(d));
    const unsigned char raw[] = {0x61, 0xC3, 0xA9};
    EXPECT_EQ("a" + kE, bytesOf(UString(raw, 3)));
}

TEST(UString, NumbersAndSingleBytesAreAppendedAsText) {
    UString s;
    // 4000000000 is above the signed 32-bit range and the last number is the largest unsigned
    // 64-bit value, so each has to go through an unsigned path of its width.
    s << -12 << ' ' << 4000000000u << ' ' << 18446744073709551615ull;
    EXPECT_EQ("-12 4000000000 18446744073709551615", bytesOf(s));
    UString t("a");
    t << '\0' << static_cast<char>(0xE9) << 'b';
    // The zero byte and 0xE9 together leave a single '?', so not every byte put in with << yields
    // a character.
    EXPECT_EQ("a?b", bytesOf(t));
    // Written as a subtraction because 2147483648 itself does not fit an int.
    EXPECT_EQ("-2147483648", bytesOf(UString::fromInt(-2147483647 - 1)));
    EXPECT_EQ("4294967295", bytesOf(UString::fromUInt(4294967295u)));
}

TEST(UString, DecimalDigits) {
    const struct {
        int digit;
        const char* text;
    } digits[] = {{0, "0"}, {7, "7"}, {9, "9"}, {10, "0"}, {12, "0"}, {-1, "0"}};
    // A number outside 0 to 9 becomes "0" and gives no error, whereas parsing below reports
    // failure with -1.
    for (const auto& d : digits) EXPECT_EQ(d.text, bytesOf(UString::fromDecimalDigit(d.digit))) << d.digit;
    EXPECT_EQ(7, UString("7").parseDecimalDigit());
    EXPECT_EQ(0, UString("0").parseDecimalDigit());
    // Without an index the text has to be exactly one digit long.
    EXPECT_EQ(-1, UString("77").parseDecimalDigit());
    EXPECT_EQ(-1, UString("a").parseDecimalDigit());
    EXPECT_EQ(-1, UString().parseDecimalDigit());
    // The e-acute takes bytes 0 and 1, so '5' is at 2 and 'x' at 3. Index 4 is the end of the
    // text; it and anything beyond give -1.
    UString mixed = text(kE + "5x");
    EXPECT_EQ(5, mixed.parseDecimalDigit(2));  // byte index
    EXPECT_EQ(-1, mixed.parseDecimalDigit(1));
    EXPECT_EQ(-1, mixed.parseDecimalDigit(3));
    EXPECT_EQ(-1, mixed.parseDecimalDigit(4));
    EXPECT_EQ(-1, mixed.parseDecimalDigit(1000));
}

// ---- Lengths and character access ----

TEST(UString, LengthsCountCharactersAndCharAtDecodesThem) {
    UString e = text(kE);
    EXPECT_EQ(1u, e.length());
    EXPECT_EQ(2u, e.byteLength());
    // The two bytes C3 A9 decode to the code point 0xE9. Indexes past the last character give 0,
    // as the next lines show.
    EXPECT_EQ(0xE9, e.charAt(0));
    EXPECT_EQ(0, e.charAt(1));
    EXPECT_EQ(0, e.charAt(99));

    UString s = text("a" + kE + kEuro + "z");
    EXPECT_EQ(4u, s.length());
    // The widths 1 + 2 + 3 + 1 make 7 bytes for 4 characters.
    EXPECT_EQ(7u, s.byteLength());
    const unsigned short expected[] = {'a', 0xE9, 0x20AC, 'z', 0};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(expected[i], s.charAt(i)) << i;
}

// ---- Parts of a text ----

struct PartCase {
    std::string text;
    // Names the method to call: "mid1" is mid() with one argument, and "sub" is getSubstring().
    // The number b matters only for "mid" and "sub".
    const char* operation;
    unsigned a;
    unsigned b;
    std::string expected;
};

// Positions and counts have to be turned into byte offsets by walking the characters. In the mixed
// text, mid(1, 2) skips 1 byte and takes 2 + 3 = 5. A count past the end is cut, also where the
// sum wraps: 3 + 0xFFFFFFFF would be 2.
TEST(UString, PartsCountCharacters) {
    const std::string mixed = "a" + kE + kEuro + "z";  // 4 characters, 7 bytes
    const PartCase cases[] = {
        {"abc", "mid", 1, 100, "bc"},
        {"abcde", "mid1", 5, 0, ""},
        {"abcde", "mid1", 7, 0, ""},
        {"abc", "right", 10, 0, "abc"},
        {"abc", "left", 0, 0, ""},
        {"abc", "left", 2, 0, "ab"},
        {"abc", "left", 9, 0, "abc"},
        {mixed, "left", 2, 0, "a" + kE},
        {mixed, "left", 3, 0, "a" + kE + kEuro},
        {mixed, "right", 2, 0, kEuro + "z"},
        {mixed, "right", 0, 0, ""},
        {mixed, "right", 4, 0, mixed},
        {mixed, "mid1", 1, 0, kE + kEuro + "z"},
        {mixed, "mid1", 3, 0, "z"},
        {mixed, "mid1", 4, 0, ""},
        {mixed, "mid", 1, 2, kE + kEuro},
        {mixed, "mid", 2, 0, ""},
        {mixed, "mid", 4, 1, ""},
        {mixed, "sub", 1, 1, kE},
        {mixed, "sub", 2, 100, kEuro + "z"},
        {mixed, "sub", 9, 2, ""},
        {mixed, "sub", 0, 0xFFFFFFFFu, mixed},     // pos + n would wrap: clamped to the end
        {mixed, "sub", 3, 0xFFFFFFFFu, "z"},
        {"", "sub", 0, 3, ""},
    };
    // The texts go in as C strings, which suits this table because none of them holds a zero byte.
    for (const PartCase& c : cases) {
        UString s(c.text.c_str());
        UString r;
        std::string op = c.operation;
        if (op == "left") r = s.left(c.a);
        else if (op == "right") r = s.right(c.a);
        else if (op == "mid1") r = s.mid(c.a);
        else if (op == "mid") r = s.mid(c.a, c.b);
        else r = s.getSubstring(c.a, c.b);
        EXPECT_EQ(c.expected, bytesOf(r)) << op << "(" << c.a << ", " << c.b << ") of " << testing::PrintToString(c.text);
    }
}

struct SetCase {
    std::string text;
    unsigned pos;
    unsigned n;
    std::string replacement;
    std::string expected;
    // Whether the text must still be at the same address after the call.
    bool inPlace;
};

// What counts is the byte width, not the number of characters: "xy" fits over one e-acute since
// both take 2 bytes, though the text grows from 3 characters to 4. A single "x" in the same place
// is one byte short and needs a new buffer. A position past the end appends, and a count of 0
// inserts.
TEST(UString, SetSubstringOverwritesInPlaceOnlyWhenByteWidthsMatch) {
    const SetCase cases[] = {
        {"abc", 1, 1, kE, "a" + kE + "c", false},
        {"abc", 1, 1, "x", "axc", true},
        {"a" + kE + "c", 1, 1, kUe, "a" + kUe + "c", true},      // same width: no allocation
        {"a" + kE + "c", 1, 1, "xy", "axyc", true},               // two bytes replace two bytes
        {"a" + kE + "c", 1, 1, "x", "axc", false},
        {"a" + kEuro + "c", 1, 2, kE, "a" + kE, false},
        {"abc", 1, 0, "x", "axbc", false},                        // insertion
        {"abc", 3, 5, "xyz", "abcxyz", false},                    // position at the end appends
        {"abc", 9, 5, "x", "abcx", false},
        {"abc", 0, 100, "", "", false},
        {"abc", 0, 0xFFFFFFFFu, "z", "z", false},
        {"abc", 1, 1, "", "ac", false},
        {"", 0, 0, "", "", true},
    };
    for (const SetCase& c : cases) {
        UString s(c.text.c_str());
        // Only the address is used later, never the bytes behind it, because the buffer may be
        // gone after the call.
        const char* before = s.charArray();
        s.setSubstring(c.pos, c.n, UString(c.replacement.c_str()));
        SCOPED_TRACE(testing::PrintToString(c.text) + " with " + testing::PrintToString(c.replacement));
        EXPECT_EQ(c.expected, bytesOf(s));
        if (c.inPlace) {
            EXPECT_EQ(before, s.charArray());
        } else {
            EXPECT_NE(before, s.charArray());
        }
        EXPECT_TRUE(s.isValid());
    }
    UString self("abc");
    self.setSubstring(0, 3, self);
    EXPECT_EQ("abc", bytesOf(self));
    // The replacement is the text being changed, so its old bytes are needed until the result is
    // built: "a", then "abc", then "c".
    self.setSubstring(1, 1, self);
    EXPECT_EQ("aabcc", bytesOf(self));
}

TEST(UString, TruncateStripRightAndPadRightCountCharacters) {
    const std::string mixed = "a" + kE + kEuro + "z";
    const struct {
        unsigned n;
        std::string expected;
    } truncations[] = {{0, ""}, {1, "a"}, {2, "a" + kE}, {3, "a" + kE + kEuro}, {4, mixed}, {40, mixed}};
    for (const auto& t : truncations) {
        UString s(mixed.c_str());
        s.truncate(t.n);
        EXPECT_EQ(t.expected, bytesOf(s)) << t.n;
    }
    UString cleared("abc");
    cleared.truncate(0);
    // Cutting to nothing ends in the shared empty text, just as clear() does.
    EXPECT_EQ(UString().charArray(), cleared.charArray());

    const struct {
        std::string in;
        std::string out;
    } strips[] = {
        {"   ", ""},
        {"ab  ", "ab"},
        {"a b", "a b"},
        {" " + kE + "  ", " " + kE},
        {"", ""},
        {"ab\t", "ab\t"},                  // only U+0020
        {"\xC3\x20", "\xC3\x20"},           // a space inside a kept two-byte character stays
        {"\xC3\x20  ", "\xC3\x20"},
    };
    // Trailing spaces must be found by character. In C3 20 the last byte equals a space but
    // belongs to a kept two-byte character; removing it bytewise would leave a lone C3 and an
    // invalid text.
    for (const auto& s : strips) {
        UString u(s.in.c_str());
        u.stripRight();
        EXPECT_EQ(s.out, bytesOf(u)) << testing::PrintToString(s.in);
        EXPECT_TRUE(u.isValid());
    }

    const struct {
        std::string in;
        unsigned n;
        std::string out;
    } pads[] = {{"ab", 3, "ab "}, {"ab", 2, "ab"}, {"ab", 0, "ab"}, {kE, 3, kE + "  "}, {"", 2, "  "}, {kEuro + kE, 2, kEuro + kE}};
    // The number is the wanted length in characters: an e-acute padded to 3 gets two spaces and
    // takes 4 bytes. The euro sign with e-acute is 5 bytes but already 2 characters, so nothing is
    // added.
    for (const auto& p : pads) {
        UString u(p.in.c_str());
        u.padRight(p.n);
        EXPECT_EQ(p.out, bytesOf(u)) << testing::PrintToString(p.in) << " " << p.n;
    }
}

TEST(UString, CaseMappingChangesOnlyAsciiLetters) {
    // C3 89 is the capital of C3 A9. Neither turns into the other, since only A to Z and a to z
    // are mapped.
    UString s = text("AbZ" + kE + "\xC3\x89" + "1");
    s.toLower();
    EXPECT_EQ("abz" + kE + "\xC3\x89" + "1", bytesOf(s));
    s.toUpper();
    EXPECT_EQ("ABZ" + kE + "\xC3\x89" + "1", bytesOf(s));
}

// ---- Search and replace ----

struct SearchCase {
    std::string haystack;
    std::string needle;
    // Character index of the first occurrence, or -1 when there is none; the next field holds the
    // same for the last one.
    int first;
    int last;
    unsigned count;
};

// The match is made on bytes and its offset is then turned into a character index. An empty needle
// is found at the end of the text in both directions, so "abc" gives 3. With C3 41 41 the needle
// "A" matches at bytes 1 and 2, and both offsets become index 1 because one character starts
// before each of them.
TEST(UString, SearchesGiveCharacterIndexes) {
    const SearchCase cases[] = {
        {"abc", "", 3, 3, 0},
        {"a" + kE + "z", "z", 2, 2, 1},                  // byte offset 3, character index 2
        {"a" + kE + "z", kE, 1, 1, 1},
        {"abc", "abcd", -1, -1, 0},
        {"abc", "abc", 0, 0, 1},
        {"aaa", "aa", 0, 1, 2},                          // overlapping occurrences count
        {"aaaa", "a", 0, 3, 4},
        {kE + kEuro + kE + kEuro, kEuro, 1, 3, 2},
        {kE + kE + kE, kE + kE, 0, 1, 2},
        {"abcabc", "bc", 1, 4, 2},
        {"x", "y", -1, -1, 0},
        {"", "y", -1, -1, 0},
        {"", "", 0, 0, 0},
        {"aXaXaY", "aY", 4, 4, 1},                       // candidates that fail before the match
        {kEuro + "ab" + kEuro, "b" + kEuro, 2, 2, 1},
        {"\xC3\x41" "A", "A", 1, 1, 2},                  // the 'A' inside a kept character is found too
    };
    for (const SearchCase& c : cases) {
        UString h(c.haystack.c_str());
        UString n(c.needle.c_str());
        SCOPED_TRACE(testing::PrintToString(c.needle) + " in " + testing::PrintToString(c.haystack));
        EXPECT_EQ(c.first, h.find(n));
        EXPECT_EQ(c.last, h.reverseFind(n));
        // The table's 0 for an empty needle is only a filler; no count is asked for in that case.
        if (!n.isEmpty()) {
            EXPECT_EQ(c.count, h.countOccurrences(n));
        }
    }
}

struct ReplaceCase {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
    unsigned count;
};

// After a match the search goes on behind it in the old text. In "aaa" the match at 0 continues at
// 2, where one "a" is left, so the result is "ba" with a count of 1, although countOccurrences()
// finds 2. An empty search text matches once, at the end, so the replacement is appended. Cutting
// the A out of C3 41 leaves C3 alone, which the check turns into '?'.
TEST(UString, ReplaceWorksLeftToRightOnNonOverlappingOccurrences) {
    const ReplaceCase cases[] = {
        {"aaa", "aa", "b", "ba", 1},
        {"ab", "", "x", "abx", 1},
        {"", "", "x", "x", 1},
        {"abc", "z", "y", "abc", 0},
        {"a" + kEuro + "b" + kEuro + "c", kEuro, kE, "a" + kE + "b" + kE + "c", 2},
        {kEuro + kEuro, kEuro, "", "", 2},
        {"abab", "ab", "abab", "abababab", 2},      // replacements are not searched again
        {"x.y.z", ".", "::", "x::y::z", 2},
        {"hello", "hello", kE, kE, 1},
        {"\xC3\x41", "A", "b", "?b", 1},           // the kept character is cut and repaired
    };
    for (const ReplaceCase& c : cases) {
        UString s(c.text.c_str());
        SCOPED_TRACE(testing::PrintToString(c.from) + " in " + testing::PrintToString(c.text));
        EXPECT_EQ(c.count, s.replace(UString(c.from.c_str()), UString(c.to.c_str())));
        EXPECT_EQ(c.expected, bytesOf(s));
        EXPECT_TRUE(s.isValid());
    }
    UString unchanged("abc");
    const char* before = unchanged.charArray();
    EXPECT_EQ(0u, unchanged.replace(UString("q"), UString("r")));
    // With no match the text keeps its buffer, so pointers into it stay valid.
    EXPECT_EQ(before, unchanged.charArray());
    UString self("ab");
    // The replacement is the text itself and must be read in its old state: "a" followed by "ab".
    EXPECT_EQ(1u, self.replace(UString("b"), self));
    EXPECT_EQ("aab", bytesOf(self));
}

// ---- Comparison and concatenation ----

TEST(UString, ComparisonIsBytewiseThenShorterFirst) {
    const struct {
        std::string a;
        std::string b;
        int sign;
    } cases[] = {
        {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0}, {"abc", "abc", 0},
        {"b", "abc", 1},   {"z", kE, -1},    {kE, kEuro, -1}, {"", "a", -1},
    };
    // Only the sign of compare() is tested, since its size is no part of the rule.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    // Bytes compare as unsigned values: "z" is 0x7A and comes before the e-acute, which starts
    // with 0xC3 and would be negative as a signed char. Each pair goes through compare() and the
    // operators, with the C string on either side, so that all of them agree on one order.
    for (const auto& c : cases) {
        UString a(c.a.c_str());
        UString b(c.b.c_str());
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        EXPECT_EQ(c.sign, sign(a.compare(b)));
        EXPECT_EQ(c.sign, sign(a.compare(c.b.c_str())));
        EXPECT_EQ(c.sign == 0, a == b);
        EXPECT_EQ(c.sign == 0, a == c.b.c_str());
        EXPECT_EQ(c.sign == 0, c.a.c_str() == b);
        EXPECT_EQ(c.sign != 0, a != b);
        EXPECT_EQ(c.sign != 0, a != c.b.c_str());
        EXPECT_EQ(c.sign != 0, c.a.c_str() != b);
        EXPECT_EQ(c.sign < 0, a < b);
        EXPECT_EQ(c.sign < 0, a < c.b.c_str());
        EXPECT_EQ(c.sign < 0, c.a.c_str() < b);
        EXPECT_EQ(c.sign > 0, a > b);
        EXPECT_EQ(c.sign > 0, a > c.b.c_str());
        EXPECT_EQ(c.sign > 0, c.a.c_str() > b);
    }
    // Null compares as the empty text: equal to an empty one and less than "a".
    EXPECT_EQ(0, UString().compare(static_cast<const char*>(nullptr)));
    EXPECT_LT(0, UString("a").compare(static_cast<const char*>(nullptr)));
}

TEST(UString, ConcatenationChecksTheAddedBytes) {
    UString a("a");
    EXPECT_EQ("ab", bytesOf(a + UString("b")));
    EXPECT_EQ("a?", bytesOf(a + "\x80"));
    // The left operand is checked alone, before the 'a' joins it. Checked together, C3 61 would be
    // kept as one two-byte character.
    EXPECT_EQ("?a", bytesOf("\xC3" + a));
    UString b("x");
    b += "y";
    b += UString(kE.c_str());
    EXPECT_EQ("xy" + kE, bytesOf(b));
}

// ---- Format ----

struct FormatCase {
    const char* pattern;
    std::vector<std::string> arguments;
    std::string expected;
};

namespace {

// Each number of arguments is a separate overload, so a list has to be spread out by its size.
// Sizes other than 1 to 10 fail the test.
UString formatWith(const UString& pattern, const std::vector<std::string>& args) {
    std::vector<UString> a;
    for (const std::string& s : args) a.push_back(UString(s.c_str()));
    switch (a.size()) {
        case 1: return pattern.format(a[0]);
        case 2: return pattern.format(a[0], a[1]);
        case 3: return pattern.format(a[0], a[1], a[2]);
        case 4: return pattern.format(a[0], a[1], a[2], a[3]);
        case 5: return pattern.format(a[0], a[1], a[2], a[3], a[4]);
        case 6: return pattern.format(a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7: return pattern.format(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case 8: return pattern.format(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        case 9: return pattern.format(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        case 10: return pattern.format(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
        default: ADD_FAILURE() << "bad argument count"; return UString();
    }
}

}  // namespace

// A plain directive takes the argument after the one used last, and a positional one moves that
// place too: after "%2$s" a "%s" takes the third argument. So "%9$s%s%s" with ten arguments gives
// "8" and "9" and then stops for lack of an eleventh. A position has at most three digits, with
// leading zeros allowed: "%010$s" is the tenth. Whatever else follows a percent sign ends the
// result there, without an error.
TEST(UString, FormatSubstitutesInTurnAndByPositionAndStopsAtTheFirstBadDirective) {
    const std::vector<std::string> ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const FormatCase cases[] = {
        {"%s and %s", {"a", "b"}, "a and b"},
        {"%2$s %1$s", {"a", "b"}, "b a"},
        {"%2$s %s", {"a", "b", "x"}, "b x"},          // in turn continues after the positional one
        {"100%% %s", {"a"}, "100% a"},
        {"%%s", {"a"}, "%s"},
        {"no directives", {"a"}, "no directives"},
        {"", {"a"}, ""},
        {"%1$s%1$s%s", {"a", "b"}, "aab"},
        {"[%s]", {""}, "[]"},
        {"\xC3\xA9%s\xC3\xA9", {"\xE2\x82\xAC"}, "\xC3\xA9\xE2\x82\xAC\xC3\xA9"},
        // Stop rules: the result so far is returned, the rest of the template is dropped.
        {"50% off %s", {"a"}, "50"},                  // "% " is no directive
        {"%s %s", {"a"}, "a "},                       // no second argument
        {"%s%s%s", {"a", "b"}, "ab"},
        {"x%2$s%s", {"a", "b"}, "xb"},                // in turn runs past the last argument
        {"%0$s", {"a"}, ""},
        {"%1234$s", {"a"}, ""},                       // a fourth digit
        {"%3$s", {"a", "b"}, ""},
        {"%999$s", {"a"}, ""},
        {"abc%", {"a"}, "abc"},                       // a last percent sign is dropped
        {"x%12", {"a"}, "x"},                         // ends inside the digits
        {"x%1$", {"a"}, "x"},                         // ends after the dollar sign
        {"x%1$d y", {"a"}, "x"},
        {"x%1s y", {"a"}, "x"},                       // digits without a dollar sign
        {"x%d y", {"a"}, "x"},
        {"x%S y", {"a"}, "x"},
        {"a%s%", {"b"}, "ab"},
        // Ten arguments, by position with up to three digits, and in turn.
        {"%10$s%1$s", ten, "90"},
        {"%010$s", ten, "9"},
        {"%s%s%s%s%s%s%s%s%s%s", ten, "0123456789"},
        {"%9$s%s%s", ten, "89"},
        {"%5$s%s", {"a", "b", "c", "d", "e"}, "e"},
    };
    for (const FormatCase& c : cases) {
        UString pattern(c.pattern);
        EXPECT_EQ(c.expected, bytesOf(formatWith(pattern, c.arguments)))
            << testing::PrintToString(std::string(c.pattern));
    }
    // Every overload takes its own number of arguments.
    for (unsigned k = 1; k <= 10; ++k) {
        std::vector<std::string> args(ten.begin(), ten.begin() + k);
        std::string expected;
        for (unsigned i = 0; i < k; ++i) expected += ten[i];
        // The pattern has more directives than there are arguments, so the output has to end after
        // the last one: three arguments give "012" and the fourth directive stops it.
        EXPECT_EQ(expected, bytesOf(formatWith(UString("%s%s%s%s%s%s%s%s%s%s%s"), args))) << k;
        // The highest position an overload accepts is its own number of arguments, which selects
        // the last one.
        EXPECT_EQ(ten[k - 1], bytesOf(formatWith(UString(("%" + std::to_string(k) + "$s").c_str()), args)));
    }
}
