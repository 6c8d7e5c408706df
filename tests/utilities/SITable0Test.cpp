#include "utilities/SITable0ToUtf8.h"
#include "utilities/UTF8.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts table 0 bytes with the C library's ISO 6937 converter; the code value when they
// make exactly one character, else -1.
class Iso6937 {
public:
    Iso6937() : m_cd(iconv_open("UTF-16BE", "ISO_6937")) {}
    ~Iso6937() {
        if (ok()) iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    int convert(const std::vector<unsigned char>& bytes) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // reset the state
        std::vector<char> in(bytes.begin(), bytes.end());
        char out[16];
        char* inPointer = in.data();
        size_t inLeft = in.size();
        char* outPointer = out;
        size_t outLeft = sizeof out;
        size_t r = iconv(m_cd, &inPointer, &inLeft, &outPointer, &outLeft);
        if (r == static_cast<size_t>(-1) || inLeft != 0) return -1;
        size_t flushed = iconv(m_cd, nullptr, nullptr, &outPointer, &outLeft);
        if (flushed == static_cast<size_t>(-1)) return -1;
        if (outPointer - out != 2) return -1;
        return (static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]);
    }

private:
    iconv_t m_cd;
};

// A table 0 position: one byte (second 0) or a diacritical mark and the byte it sits on.
typedef std::pair<unsigned, unsigned> Position;

std::string name(const Position& p) {
    char buffer[16];
    if (p.second == 0) {
        snprintf(buffer, sizeof buffer, "0x%02X", p.first);
    } else {
        snprintf(buffer, sizeof buffer, "0x%02X 0x%02X", p.first, p.second);
    }
    return buffer;
}

}  // namespace

// Every position both tables define must give the same character. Positions where ours
// deliberately differs from ISO 6937 as the C library has it are listed with the reason.
TEST(SITable0, AgreesWithIso6937OfTheCLibrary) {
    Iso6937 iso;
    ASSERT_TRUE(iso.ok()) << "the C library has no ISO_6937 converter";

    std::vector<Position> positions;
    for (unsigned b = 0xA0; b <= 0xFF; ++b) {
        if (b < 0xC1 || b > 0xCF) positions.push_back(Position(b, 0));
    }
    for (unsigned mark = 0xC1; mark <= 0xCF; ++mark) {
        for (unsigned c = 0x20; c <= 0x7F; ++c) positions.push_back(Position(mark, c));
    }

    std::map<std::string, std::pair<int, int>> differences;  // position -> (ours, iconv)
    unsigned compared = 0;
    for (const Position& p : positions) {
        std::vector<unsigned char> bytes{static_cast<unsigned char>(p.first)};
        if (p.second != 0) bytes.push_back(static_cast<unsigned char>(p.second));
        int ours = convertSITable0ToUnicode(static_cast<unsigned char>(p.first), static_cast<unsigned char>(p.second));
        int theirs = iso.convert(bytes);
        if (ours >= 0 && theirs >= 0) ++compared;
        if (ours != theirs) differences[name(p)] = std::make_pair(ours, theirs);
    }
    // Where the broadcast table deliberately differs (ours, then the C library's; -1 none):
    //  0xA4: the broadcast table puts the euro sign here; ISO 6937 leaves it unused.
    //  A mark followed by a space is the mark on its own. The broadcast table gives the spacing
    //  forms of all its marks; the C library has none for grave, circumflex and tilde, and for
    //  the macron it takes the Latin-1 macron U+00AF where the table uses the modifier letter
    //  U+02C9, as it does for breve, dot, ring, double acute, ogonek and caron (U+02D8 ...).
    const std::map<std::string, std::pair<int, int>> deliberate = {
        {"0xA4", {0x20AC, -1}},
        {"0xC1 0x20", {0x0060, -1}},
        {"0xC3 0x20", {0x02C6, -1}},
        {"0xC4 0x20", {0x02DC, -1}},
        {"0xC5 0x20", {0x02C9, 0x00AF}},
    };
    for (const auto& d : differences) {
        auto known = deliberate.find(d.first);
        EXPECT_TRUE(known != deliberate.end() && known->second == d.second)
            << d.first << ": ours " << d.second.first << ", C library " << d.second.second;
    }
    EXPECT_EQ(deliberate.size(), differences.size());
    EXPECT_GT(compared, 200u);  // the check really compared the table, not two empty ones
}

TEST(SITable0, RowsCheckedAgainstTheTableText) {
    const struct {
        unsigned char first;
        unsigned char second;
        int code;
    } rows[] = {
        {0x41, 0xC2, 0x0041},  // a one-byte position ignores the second byte
        {0x00, 0x00, 0x0000},
        {0x9F, 0x41, 0x009F},
        {0xA0, 0x00, 0x00A0},
        {0xA4, 0x00, 0x20AC},
        {0xA4, 0x65, 0x20AC},
        {0xA6, 0x00, -1},
        {0xA8, 0x00, 0x00A4},
        {0xB4, 0x00, 0x00D7},
        {0xBA, 0x00, 0x201D},
        {0xBF, 0x00, 0x00BF},
        {0xC0, 0x41, -1},
        {0xC9, 0x61, -1},
        {0xCC, 0x61, -1},
        {0xD0, 0x00, 0x2014},
        {0xD5, 0x00, 0x266A},
        {0xD8, 0x00, -1},
        {0xDB, 0x00, -1},
        {0xDC, 0x00, 0x215B},
        {0xE5, 0x00, -1},
        {0xEF, 0x00, 0x0149},
        {0xFF, 0x00, 0x00AD},
        {0xC1, 0x61, 0x00E0},
        {0xC2, 0x65, 0x00E9},
        {0xC2, 0x78, -1},
        {0xC2, 0x5A, 0x0179},
        {0xC3, 0x77, 0x0175},
        {0xC4, 0x4E, 0x00D1},
        {0xC6, 0x67, 0x011F},
        {0xC7, 0x49, 0x0130},
        {0xC8, 0x59, 0x0178},
        {0xC8, 0x75, 0x00FC},
        {0xCA, 0x20, 0x02DA},
        {0xCB, 0x74, 0x0163},
        {0xCD, 0x4F, 0x0150},
        {0xCE, 0x69, 0x012F},
        {0xCF, 0x20, 0x02C7},
        {0xCF, 0x7A, 0x017E},
        {0xCF, 0xC2, -1},
        {0xC2, 0x00, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.code, convertSITable0ToUnicode(r.first, r.second)) << name(Position(r.first, r.second));
    }
}

TEST(SITable0, OnlyDiacriticalMarksAreTwoByteLeads) {
    for (unsigned b = 0; b < 256; ++b) {
        EXPECT_EQ(b >= 0xC0 && b <= 0xCF, isSITable0TwoByteLead(static_cast<unsigned char>(b))) << b;
    }
    EXPECT_TRUE(isSITable0TwoByteLead(0xC0));
    EXPECT_TRUE(isSITable0TwoByteLead(0xCF));
    EXPECT_FALSE(isSITable0TwoByteLead(0xBF));
    EXPECT_FALSE(isSITable0TwoByteLead(0xD0));
}

TEST(SITable0, ConversionToUtf8WritesTheCharacterOrNothing) {
    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    unsigned char* out = buffer;
    EXPECT_EQ(0u, UTF8::convertSITable0(0xA6, 0x00, out));
    EXPECT_EQ(buffer, out);
    EXPECT_EQ(0xEE, buffer[0]);

    EXPECT_EQ(2u, UTF8::convertSITable0(0xC8, 'u', out));
    EXPECT_EQ(buffer + 2, out);
    EXPECT_EQ(0xC3, buffer[0]);
    EXPECT_EQ(0xBC, buffer[1]);
    EXPECT_EQ(0xEE, buffer[2]);

    // Every pair of bytes: the UTF-8 form of the code value, or nothing.
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            unsigned char written[4] = {0, 0, 0, 0xEE};
            unsigned char* p = written;
            unsigned n = UTF8::convertSITable0(static_cast<unsigned char>(first), static_cast<unsigned char>(second), p);
            int code = convertSITable0ToUnicode(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
            ASSERT_EQ(written + n, p);
            ASSERT_EQ(0xEE, written[3]);
            if (code < 0) {
                ASSERT_EQ(0u, n) << first << " " << second;
            } else {
                ASSERT_EQ(UTF8::encodedLength(static_cast<unsigned short>(code)), n);
                if (code != 0) {
                    ASSERT_EQ(code, UTF8::decodeToUcs2(written)) << first << " " << second;
                }
            }
        }
    }
}
