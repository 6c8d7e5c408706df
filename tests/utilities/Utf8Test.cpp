#include "utilities/UTF8.h"
#include "utilities/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> serialised(const Unicode::Utf8& c) {
    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    unsigned n = Unicode::serialise(c, buffer);
    EXPECT_EQ(0xEE, buffer[n]) << "wrote past the character";
    return std::vector<unsigned char>(buffer, buffer + n);
}

}  // namespace

// ---- UTF8 functions ----

TEST(UTF8, CharLengthIsTheNumberOfLeadingOneBits) {
    for (unsigned b = 0; b < 256; ++b) {
        unsigned ones = 0;
        while (ones < 8 && (b & (0x80u >> ones))) ++ones;
        unsigned expected = ones == 0 ? 1 : ones == 1 ? 0 : ones;
        EXPECT_EQ(expected, UTF8::char_length(static_cast<unsigned char>(b))) << b;
        EXPECT_EQ(ones != 1, UTF8::is_lead_byte(static_cast<unsigned char>(b))) << b;
        EXPECT_EQ(expected, Unicode::length(static_cast<unsigned char>(b))) << b;
    }
    EXPECT_EQ(2u, UTF8::char_length(0xC0));
    EXPECT_EQ(3u, UTF8::char_length(0xEF));
    EXPECT_EQ(4u, UTF8::char_length(0xF7));
    EXPECT_EQ(5u, UTF8::char_length(0xFB));
    EXPECT_EQ(6u, UTF8::char_length(0xFD));
    EXPECT_EQ(7u, UTF8::char_length(0xFE));
    EXPECT_EQ(8u, UTF8::char_length(0xFF));
}

TEST(UTF8, WholeCharsLengthDropsACharacterCutByTheEnd) {
    const struct {
        std::string bytes;
        unsigned n;
        unsigned expected;
    } cases[] = {
        {"\x61\xE2\x82", 3, 1},
        {"\x61\xC3\xA9", 3, 3},
        {"\x61\xC3\xA9", 2, 1},
        {"\x61\xC3", 2, 1},          // a lead as the last byte
        {"\x61\x62", 2, 2},
        {"\x80\x80", 2, 2},          // only continuation bytes
        {"\x61\x80", 2, 2},          // an ASCII byte before the continuation bytes
        {"\xE2\x82\xAC", 3, 3},
        {"\xE2\x82\xAC\xE2\x82", 5, 3},
        {"\xF0\x9F\x98\x80", 4, 4},
        {"\xF0\x9F\x98", 3, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, UTF8::whole_chars_length(c.bytes.data(), c.n)) << testing::PrintToString(c.bytes) << " " << c.n;
    }
}

TEST(UTF8, DecodeGivesTheCodeValueOrTheFirstByte) {
    const struct {
        std::string bytes;
        unsigned short value;
    } cases[] = {
        {"A", 0x41},
        {"\xC3\xA9", 0xE9},
        {"\xE2\x82\xAC", 0x20AC},
        {"\xDF\xBF", 0x7FF},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xC0\x80", 0x0000},        // overlong forms are not rejected
        {"\xED\xA0\x80", 0xD800},    // nor surrogates
        {"\xC3\x41", 0xC3},          // missing continuation byte
        {"\xE2\x82", 0xE2},          // cut by the terminator: the terminator is not read past
        {"\xA9", 0xA9},              // continuation byte first
        {"\xF0\x9F\x98\x80", 0xF0},  // four-byte sequences are not decoded
        {"\xFF", 0xFF},
    };
    for (const auto& c : cases) {
        // A heap copy ending at its terminator lets the sanitizer catch any read past it.
        std::vector<unsigned char> copy(c.bytes.begin(), c.bytes.end());
        copy.push_back(0);
        EXPECT_EQ(c.value, UTF8::decodeToUcs2(copy.data())) << testing::PrintToString(c.bytes);
    }
}

TEST(UTF8, EncodeWritesOneToThreeBytesAndAdvances) {
    const struct {
        unsigned short code;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {0x0000, {0x00}},
        {0x007F, {0x7F}},
        {0x0080, {0xC2, 0x80}},
        {0x00E9, {0xC3, 0xA9}},
        {0x07FF, {0xDF, 0xBF}},
        {0x0800, {0xE0, 0xA0, 0x80}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0xD800, {0xED, 0xA0, 0x80}},  // surrogate values are encoded like any other
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
    };
    for (const auto& c : cases) {
        unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        unsigned char* out = buffer;
        unsigned n = UTF8::encodeUcs2(c.code, out);
        EXPECT_EQ(c.bytes.size(), n) << c.code;
        EXPECT_EQ(buffer + n, out);
        EXPECT_EQ(c.bytes, std::vector<unsigned char>(buffer, buffer + n)) << c.code;
        EXPECT_EQ(0xEE, buffer[n]);
        EXPECT_EQ(n, UTF8::encodedLength(c.code));
        if (c.code != 0) {
            EXPECT_EQ(c.code, UTF8::decodeToUcs2(buffer));
        }
    }
}

TEST(UTF8, EveryCodeValueSurvivesEncodeAndDecode) {
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        unsigned char buffer[4] = {0, 0, 0, 0};
        unsigned char* out = buffer;
        UTF8::encodeUcs2(static_cast<unsigned short>(code), out);
        ASSERT_EQ(code, UTF8::decodeToUcs2(buffer)) << code;
    }
}

// ---- Unicode::Utf8 ----

TEST(UnicodeUtf8, ConstructionFromCodeValues) {
    const struct {
        unsigned short code;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {0x00E9, {0xC3, 0xA9}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0x007F, {0x7F}},
        {0x07FF, {0xDF, 0xBF}},
        {0x0800, {0xE0, 0xA0, 0x80}},
        {0x0041, {0x41}},
    };
    for (const auto& c : cases) {
        Unicode::Utf8 character(c.code);
        EXPECT_EQ(c.bytes, serialised(character)) << c.code;
        EXPECT_EQ(c.bytes.size(), character.octetLength());
        EXPECT_TRUE(character.isValidValue());
        EXPECT_EQ(c.code, static_cast<unsigned short>(character));
        for (unsigned i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(c.bytes[i], character[i]);
    }
    Unicode::Utf8 unset;
    EXPECT_EQ(0, unset[0]);
    EXPECT_EQ(0, unset[1]);
    EXPECT_EQ(0, unset[2]);
    EXPECT_EQ(0, unset[3]);  // beyond the three octets
}

TEST(UnicodeUtf8, DeserialiseAcceptsOnlyValidOneToThreeOctetCharacters) {
    const struct {
        std::string bytes;
        unsigned result;
        unsigned short value;
    } cases[] = {
        {"A", 1, 0x41},
        {"\xC3\xA9", 2, 0xE9},
        {"\xE2\x82\xAC", 3, 0x20AC},
        {"\xC3\x41", 0, 0xC3},
        {"\xF0\x9F\x98\x80", 0, 0xF0},  // four-octet sequences are not supported
        {"\xA9", 0, 0xA9},
        {"\xE2\x82", 0, 0xE2},          // the terminator is not a continuation octet
        {"\xE2\x41\xAC", 0, 0xE2},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> copy(c.bytes.begin(), c.bytes.end());
        copy.push_back(0);
        Unicode::Utf8 character(0x20AC);  // whatever it held before is replaced
        EXPECT_EQ(c.result, Unicode::deserialise(character, copy.data())) << testing::PrintToString(c.bytes);
        EXPECT_EQ(c.value, static_cast<unsigned short>(character)) << testing::PrintToString(c.bytes);
        EXPECT_EQ(c.result != 0, character.isValidValue());
        EXPECT_EQ(static_cast<unsigned char>(c.bytes[0]), character[0]);
    }
}

TEST(UnicodeUtf8, OctetLengthAndValidityFollowTheFirstOctet) {
    Unicode::Utf8 c;
    const struct {
        unsigned char first;
        unsigned length;
    } cases[] = {{0x41, 1}, {0x80, 0}, {0xBF, 0}, {0xC3, 2}, {0xE2, 3}, {0xF0, 0}, {0xFF, 0}};
    for (const auto& k : cases) {
        c[0] = k.first;
        c[1] = 0x80;
        c[2] = 0x80;
        EXPECT_EQ(k.length, c.octetLength()) << int(k.first);
        EXPECT_EQ(k.length != 0, c.isValidValue()) << int(k.first);
    }
    c[0] = 0xE2;
    c[1] = 0x82;
    c[2] = 0x41;
    EXPECT_FALSE(c.isValidValue());
    EXPECT_EQ(0xE2, static_cast<unsigned short>(c));

    EXPECT_TRUE(Unicode::isTrailingOctet(0x80));
    EXPECT_TRUE(Unicode::isTrailingOctet(0xBF));
    EXPECT_FALSE(Unicode::isTrailingOctet(0xC0));
    EXPECT_TRUE(Unicode::isLeadingOctet(0x7F));
    EXPECT_TRUE(Unicode::isLeadingOctet(0xC0));
    EXPECT_TRUE(Unicode::msbIsSet(0x80));
    EXPECT_FALSE(Unicode::msbIsSet(0x7F));
    EXPECT_TRUE(Unicode::isAscii(0x7F));
    EXPECT_FALSE(Unicode::isAscii(0x80));
}

TEST(UnicodeUtf8, IteratorsWalkTheOctetsInTransmissionOrder) {
    Unicode::Utf8 euro(0x20AC);
    std::vector<unsigned char> walked;
    for (Unicode::Utf8::iterator i = euro.begin(); i != euro.end(); ++i) walked.push_back(*i);
    EXPECT_EQ((std::vector<unsigned char>{0xE2, 0x82, 0xAC}), walked);

    const Unicode::Utf8& constEuro = euro;
    walked.clear();
    for (Unicode::Utf8::const_iterator i = constEuro.begin(); i != constEuro.end(); i++) walked.push_back(*i);
    EXPECT_EQ((std::vector<unsigned char>{0xE2, 0x82, 0xAC}), walked);

    // Writing through a mutable iterator changes the character.
    Unicode::Utf8 e(0x00E9);
    Unicode::Utf8::iterator w = e.begin();
    ++w;
    *w = 0xBC;
    EXPECT_EQ(0x00FC, static_cast<unsigned short>(e));

    // Equal at or past the end; different characters never compare equal.
    Unicode::Utf8::iterator past = euro.end();
    ++past;
    EXPECT_TRUE(past == euro.end());
    Unicode::Utf8::const_iterator fromMutable = euro.begin();
    EXPECT_TRUE(fromMutable == euro.begin());
    Unicode::Utf8::iterator post = euro.begin();
    Unicode::Utf8::iterator before = post++;
    EXPECT_TRUE(before == euro.begin());
    EXPECT_TRUE(post != euro.begin());
    Unicode::Utf8 other(0x20AC);
    EXPECT_TRUE(euro.end() != other.end());
    EXPECT_TRUE(euro.begin() != other.begin());
}
