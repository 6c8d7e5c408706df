/*
 * Checks how SIText chooses a character table from the first bytes of a field and turns the rest
 * into a long and a short name in UTF-8. The C library's iconv gives the expected text for most
 * tables, and literal bytes cover emphasis marks, line breaks and broken input. The default table
 * and the encoding handler are static state shared by all texts, so tests that change them use a
 * fixture that resets both. The ISO 8859 tables, the font character filter and the multi-language
 * string are also tested on their own.
 */
#include "slx/core/AnySITextEncodingHandler.h"
#include "slx/core/ISO8859.h"
#include "slx/core/MultiLanguageString.h"
#include "slx/core/SIText.h"
#include "slx/core/UkSIFontCharacterFilter.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// The text of bytes converted by the C library from a character set to UTF-8; false when a
// byte has no mapping there.
bool iconvToUtf8(const char* charset, const Bytes& in, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", charset);
    // iconv_open signals failure with -1 cast to its handle type, not with null.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> input(in.begin(), in.end());
    // A UTF-8 character takes at most four bytes and an input byte gives at most one character
    // here, so the output cannot fill up; the 16 spare bytes cover empty input.
    std::vector<char> output(in.size() * 4 + 16);
    char* ip = input.data();
    size_t il = input.size();
    char* op = output.data();
    size_t ol = output.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    // Success needs every byte mapped, all input used up, and a last call with null input, which
    // writes out anything the converter still holds back.
    bool ok = r != static_cast<size_t>(-1) && il == 0 && iconv(cd, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1);
    iconv_close(cd);
    // Filled on failure too, with whatever was converted before the bad byte, so callers must look
    // at the result first.
    out.assign(output.data(), op);
    return ok;
}

std::string longName(const Bytes& field) {
    SIText text(field.data(), static_cast<unsigned>(field.size()));
    return text.utf8LongName().charArray();
}

std::string shortName(const Bytes& field) {
    SIText text(field.data(), static_cast<unsigned>(field.size()));
    return text.utf8ShortName().charArray();
}

// Printable ASCII and every upper-half byte of a part that the C library maps.
Bytes mappedBytesOf(const char* charset) {
    Bytes bytes;
    for (unsigned b = 0x20; b < 0x7F; ++b) bytes.push_back(static_cast<unsigned char>(b));
    for (unsigned b = 0xA0; b <= 0xFF; ++b) {
        std::string out;
        if (iconvToUtf8(charset, Bytes{static_cast<unsigned char>(b)}, out)) bytes.push_back(static_cast<unsigned char>(b));
    }
    return bytes;
}

// Resets the shared settings a test changes.
class SITextTest : public testing::Test {
protected:
    // Runs even when an ASSERT ends a test early. Otherwise the next test would inherit the
    // default table, or a pointer to a handler that lived on the finished test's stack.
    void TearDown() override {
        SIText::setDefaultSiTable(0);
        SIText::registerEncodingHandler(nullptr);
    }
};

}  // namespace

// Every single-byte selector decodes as the C library decodes its ISO/IEC 8859 part; bytes
// that a part leaves undefined keep their own value.
TEST_F(SITextTest, SingleByteSelectorsConvertAsIconv) {
    // Selectors 0x01 to 0x0B lie four below their part, as 0x01 for part 5 and 0x0B for part 15.
    // The exception is 0x08, which would be part 12; it decodes as part 9, like the others in the
    // last row.
    struct Row {
        std::vector<unsigned> selectors;
        unsigned part;
    } rows[] = {
        {{0x01}, 5}, {{0x02}, 6}, {{0x03}, 7}, {{0x04}, 8}, {{0x05}, 9}, {{0x06}, 10}, {{0x07}, 11},
        {{0x09}, 13}, {{0x0A}, 14}, {{0x0B}, 15},
        {{0x08, 0x0C, 0x0D, 0x0E, 0x0F, 0x12, 0x13, 0x14, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E}, 9},
    };
    for (const Row& row : rows) {
        std::string charset = "ISO-8859-" + std::to_string(row.part);
        Bytes text = mappedBytesOf(charset.c_str());
        // 95 is the number of printable ASCII characters. Asking for over 40 upper bytes more
        // keeps the comparison from passing on a nearly empty text.
        ASSERT_GT(text.size(), 95u + 40u) << charset;
        std::string expected;
        ASSERT_TRUE(iconvToUtf8(charset.c_str(), text, expected));
        for (unsigned selector : row.selectors) {
            SCOPED_TRACE(testing::Message() << charset << " selector " << selector);
            Bytes field{static_cast<unsigned char>(selector)};
            field.insert(field.end(), text.begin(), text.end());
            EXPECT_EQ(expected, longName(field));
        }
        // Undefined bytes cannot be compared with iconv, so the table is asked directly and must
        // return the byte itself.
        Unicode::ISO8859 table;
        ASSERT_TRUE(table.initialise(row.part));
        for (unsigned b = 0xA0; b <= 0xFF; ++b) {
            std::string out;
            if (!iconvToUtf8(charset.c_str(), Bytes{static_cast<unsigned char>(b)}, out)) {
                EXPECT_EQ(b, table.convertToUnicode(static_cast<unsigned char>(b))) << charset << " " << b;
            }
        }
    }
}

// The three-byte selector 0x10 0x00 0x0N for parts 1 to 9; other forms fall back to the
// default table with the three bytes skipped.
TEST_F(SITextTest, ThreeByteSelector) {
    for (unsigned part = 1; part <= 9; ++part) {
        std::string charset = "ISO-8859-" + std::to_string(part);
        Bytes text = mappedBytesOf(charset.c_str());
        std::string expected;
        ASSERT_TRUE(iconvToUtf8(charset.c_str(), text, expected));
        Bytes field{0x10, 0x00, static_cast<unsigned char>(part)};
        field.insert(field.end(), text.begin(), text.end());
        EXPECT_EQ(expected, longName(field)) << charset;
    }
    // The three fallbacks are a part above 9, a second byte that is not 0, and part 0.
    EXPECT_EQ("Abc", longName(Bytes{0x10, 0x00, 0x0A, 'A', 'b', 'c'}));
    EXPECT_EQ("Abc", longName(Bytes{0x10, 0x01, 0x02, 'A', 'b', 'c'}));
    EXPECT_EQ("Abc", longName(Bytes{0x10, 0x00, 0x00, 'A', 'b', 'c'}));
    // The vector is a temporary that ends with this statement, so selector() has to answer from
    // what the constructor kept.
    SIText fallback(Bytes{0x10, 0x01, 0x02, 'A'}.data(), 4);
    EXPECT_EQ(0u, fallback.selector());
    // A selector cut short leaves no text.
    EXPECT_EQ("", longName(Bytes{0x10, 0x00}));
    // ISO 8859-2 really is taken: 0xB1 is a-ogonek there, plus-minus in part 1.
    EXPECT_EQ("\xC4\x85", longName(Bytes{0x10, 0x00, 0x02, 0xB1}));
}

// Table 00 (no selector) agrees with the C library's ISO 6937 on every character both define,
// the euro sign and the spacing marks aside (where the broadcast table deliberately differs).
TEST_F(SITextTest, Table00ConvertsAsIso6937) {
    Bytes text;
    for (unsigned b = 0x20; b < 0x7F; ++b) text.push_back(static_cast<unsigned char>(b));
    for (unsigned b = 0xA0; b <= 0xFF; ++b) {
        // Bytes 0xC0 to 0xCF are skipped because accent lead bytes mean nothing alone; those from
        // 0xC1 are tested with a letter below. 0xA4 is the euro sign, checked separately.
        if ((b >= 0xC0 && b <= 0xCF) || b == 0xA4) continue;
        std::string out;
        if (iconvToUtf8("ISO_6937", Bytes{static_cast<unsigned char>(b)}, out)) text.push_back(static_cast<unsigned char>(b));
    }
    unsigned pairs = 0;
    for (unsigned mark = 0xC1; mark <= 0xCF; ++mark) {
        for (unsigned letter = 0x41; letter <= 0x7A; ++letter) {
            std::string out;
            Bytes pair{static_cast<unsigned char>(mark), static_cast<unsigned char>(letter)};
            // Only pairs that iconv can map are added, as not every accent goes with every letter.
            // 0xC1 0x41, for example, is A with a grave accent.
            if (iconvToUtf8("ISO_6937", pair, out)) {
                text.insert(text.end(), pair.begin(), pair.end());
                ++pairs;
            }
        }
    }
    ASSERT_GT(pairs, 100u);
    std::string expected;
    ASSERT_TRUE(iconvToUtf8("ISO_6937", text, expected));
    SIText sitext(text.data(), static_cast<unsigned>(text.size()));
    EXPECT_EQ(expected, sitext.utf8LongName().charArray());
    // Still 0, so the text really was read with table 00; a fallback would have left 0x05 here.
    EXPECT_EQ(0u, sitext.selector());
    EXPECT_EQ("\xE2\x82\xAC", longName(Bytes{0xA4}));  // the euro sign of the broadcast table
    EXPECT_EQ("\xC3\x80", longName(Bytes{0xC1, 0x41}));
}

// A lead byte at the very end, or an unmapped position, sends the whole text to ISO 8859-9.
TEST_F(SITextTest, Table00FallsBackToIso8859Part9) {
    // 0xC1 needs a letter after it and has none. The whole field is then decoded again, so 0xE9
    // before it is also read by part 9, and the selector reports 0x05, the one for that part.
    Bytes field{'C', 'a', 'f', 0xE9, 0xC1};
    SIText text(field.data(), static_cast<unsigned>(field.size()));
    std::string expected;
    ASSERT_TRUE(iconvToUtf8("ISO-8859-9", field, expected));
    EXPECT_EQ(expected, text.utf8LongName().charArray());
    EXPECT_EQ(0x05u, text.selector());
    Bytes unmapped{'x', 0xA6, 'y'};
    ASSERT_TRUE(iconvToUtf8("ISO-8859-9", unmapped, expected));
    EXPECT_EQ(expected, longName(unmapped));
}

TEST_F(SITextTest, Ucs2ConvertsAsIconv) {
    Bytes text;
    for (unsigned code : {0x0041u, 0x00E9u, 0x0416u, 0x05D0u, 0x20ACu, 0x3042u, 0xFF21u, 0x0020u, 0x007Au}) {
        // UCS-2 is sent high byte first, as selector 0x11 expects it.
        text.push_back(static_cast<unsigned char>(code >> 8));
        text.push_back(static_cast<unsigned char>(code));
    }
    std::string expected;
    ASSERT_TRUE(iconvToUtf8("UCS-2BE", text, expected));
    Bytes field{0x11};
    field.insert(field.end(), text.begin(), text.end());
    EXPECT_EQ(expected, longName(field));
    field.push_back(0x41);  // an odd last byte is ignored
    EXPECT_EQ(expected, longName(field));
}

// Emphasis and line breaks in each kind of text.
TEST_F(SITextTest, EmphasisCaseTable) {
    // The long name is the whole text without its marks, and the short name is what stands between
    // emphasis on (0x86) and off (0x87). 0x8A becomes a carriage return. Two-byte text carries the
    // same marks as 0xE086, 0xE087 and 0xE08A, and UTF-8 text as the encoded forms of those codes.
    // Other controls are dropped, but the last case shows that UTF-8 text keeps a tab.
    struct Case {
        const char* name;
        Bytes field;
        std::string longName;
        std::string shortName;
    } cases[] = {
        {"no emphasis", {'N', 'e', 'w', 's'}, "News", ""},
        {"first word emphasised", {0x86, 'B', 'B', 'C', 0x87, ' ', 'O', 'n', 'e'}, "BBC One", "BBC"},
        {"line break and dropped controls (a break goes into both names)", {'A', 0x8A, 'B', 0x81, 0x09, 'C'}, "A\rBC", "\r"},
        {"line break inside emphasis", {0x86, 'A', 0x8A, 'B', 0x87}, "A\rB", "A\rB"},
        {"ISO 8859-5 with emphasis", {0x01, 0x86, 0xB0, 0x87, 0xB1}, "\xD0\x90\xD0\x91", "\xD0\x90"},
        {"UCS-2 controls", {0x11, 0xE0, 0x86, 0x00, 'A', 0xE0, 0x87, 0xE0, 0x8A, 0x00, 'B', 0xE0, 0x81, 0x00, 0x09},
         "A\rB", "A\r"},
        {"UTF-8 controls", {0x15, 0xEE, 0x82, 0x86, 'A', 0xC3, 0xA9, 0xEE, 0x82, 0x87, 0xEE, 0x82, 0x8A, 0x00, 'B', 0xEE, 0x82, 0x81},
         "A\xC3\xA9\rB", "A\xC3\xA9\r"},
        {"UTF-8 stray continuation and cut sequence", {0x15, 0x80, 'A', 0x09, 0xE2, 0x82}, "A\t", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.longName, longName(c.field));
        EXPECT_EQ(c.shortName, shortName(c.field));
    }
}

TEST_F(SITextTest, DefaultTableOverride) {
    Bytes field{0xB0, 0xB1};
    std::string table0 = longName(field);
    // The default table takes the numbers of the selectors: 1 is part 5, as selector 0x01, and 8
    // is part 9, as selector 0x08.
    EXPECT_TRUE(SIText::setDefaultSiTable(1));
    std::string expected;
    ASSERT_TRUE(iconvToUtf8("ISO-8859-5", field, expected));
    EXPECT_EQ(expected, longName(field));
    EXPECT_EQ("\xD0\x90", longName(Bytes{0x01, 0xB0}));  // a selector still wins
    EXPECT_TRUE(SIText::setDefaultSiTable(8));
    ASSERT_TRUE(iconvToUtf8("ISO-8859-9", field, expected));
    EXPECT_EQ(expected, longName(field));
    // A refused number leaves the earlier setting in force, so the default is still 8.
    EXPECT_FALSE(SIText::setDefaultSiTable(12));
    EXPECT_EQ(8u, SIText::defaultSiTable());
    EXPECT_TRUE(SIText::setDefaultSiTable(0));
    EXPECT_EQ(table0, longName(field));
}

namespace {
// Keeps what it was called with and answers a fixed text, so a test can check both directions of
// the call.
class RecordingHandler : public AnySITextEncodingHandler {
public:
    bool decode(unsigned encodingType, const unsigned char* data, unsigned length, quolt::String& text) override {
        type = encodingType;
        bytes.assign(data, data + length);
        // The marks are U+E086 and U+E087 in UTF-8, so decoded text goes through the same split
        // into names. The literal is broken before "Dec" because D is a hex digit and would be
        // read as part of the escape.
        text = "\xEE\x82\x86" "Dec\xEE\x82\x87oded";
        return true;
    }
    unsigned type = 0;
    Bytes bytes;
};
}  // namespace

TEST_F(SITextTest, EncodedTextGoesThroughTheHandler) {
    // 0x1F announces encoded text, 0x02 is the encoding type, and only the bytes after it reach
    // the handler.
    Bytes field{0x1F, 0x02, 0xAB, 0xCD};
    EXPECT_EQ("", longName(field));  // no handler registered
    RecordingHandler handler;
    // Registering returns the handler set before: null here, and this one when it is removed at
    // the end.
    EXPECT_EQ(nullptr, SIText::registerEncodingHandler(&handler));
    SIText text(field.data(), static_cast<unsigned>(field.size()));
    // The handler has already been called at this point, before any name is asked for, so decoding
    // happens in the constructor.
    EXPECT_EQ(2u, handler.type);
    EXPECT_EQ((Bytes{0xAB, 0xCD}), handler.bytes);
    EXPECT_EQ("Decoded", std::string(text.utf8LongName().charArray()));
    EXPECT_EQ("Dec", std::string(text.utf8ShortName().charArray()));
    EXPECT_EQ("", longName(Bytes{0x1F}));
    EXPECT_EQ(&handler, SIText::registerEncodingHandler(nullptr));
}

TEST_F(SITextTest, EmptyFieldsAndStaticExtractors) {
    EXPECT_EQ("", longName(Bytes{}));
    EXPECT_EQ("", longName(Bytes{0x05}));
    UString out("old");
    // The static extractors take the marks as single bytes and replace what the output held
    // before.
    SIText::extractLongName(quolt::String("\x86" "Film" "\x87" " Four"), out);
    EXPECT_EQ(UString("Film Four"), out);
    SIText::extractShortName(quolt::String("\x86" "Film" "\x87" " Four"), out);
    EXPECT_EQ(UString("Film"), out);
    EXPECT_EQ("A", longName(Bytes{0x00, 'A'}));  // a leading NUL is no selector and is dropped
}

TEST(ISO8859, PartsWithoutATable) {
    Unicode::ISO8859 table;
    // 0 and 17 lie outside the parts, and part 12 has no table, so each is refused.
    EXPECT_FALSE(table.initialise(0));
    EXPECT_FALSE(table.initialise(12));
    EXPECT_FALSE(table.initialise(17));
    EXPECT_TRUE(table.initialise(7));
    // A table object can be initialised again after a failure; part 7 has the euro sign at 0xA4.
    EXPECT_EQ(0x20ACu, table.convertToUnicode(0xA4));
    EXPECT_TRUE(table.initialise(16));
}

TEST(UkSIFontCharacterFilter, Characters) {
    UkSIFontCharacterFilter filter;
    EXPECT_EQ(96u, UkSIFontCharacterFilter::characterCount());
    // The two lists meet at the edges: 0x20 and 0x7E are allowed but 0x1F and 0x7F are not, and
    // 0x2193 is allowed but 0x2194 is not.
    for (unsigned c : {0x41u, 0x20ACu, 0xFFu, 0x20u, 0x7Eu, 0xA0u, 0x2193u, 0x0131u}) EXPECT_TRUE(filter.isCharacterAllowed(c)) << c;
    for (unsigned c : {0x09u, 0x7Fu, 0xD0u, 0x100u, 0x1Fu, 0x2194u, 0xF0u}) EXPECT_FALSE(filter.isCharacterAllowed(c)) << c;
}

TEST(MultiLanguageString, KeepsCodeAndRawBytes) {
    MultiLanguageString s;
    // The emphasis byte in the middle shows that the string is stored as received, without
    // decoding.
    const unsigned char text[] = {'H', 0x86, 'i'};
    // Three letters without a terminating NUL; the stored code must add one for the string
    // comparison below to work.
    const unsigned char code[] = {'e', 'n', 'g'};
    EXPECT_TRUE(s.initialise(text, sizeof text, code));
    EXPECT_STREQ("eng", s.getLanguageCode());
    EXPECT_EQ(quolt::String(reinterpret_cast<const char*>(text), 3), s.getString());
    MultiLanguageString copy;
    copy = s;
    EXPECT_STREQ("eng", copy.getLanguageCode());
    EXPECT_EQ(3u, copy.getString().length());
}
