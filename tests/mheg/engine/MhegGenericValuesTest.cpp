// Generic values, colours and octet-string helpers over the ARGB8888 colour model with the
// engine's palette.
#include "hal/ARGB8888ColourAPI.h"
#include "hal/AnyPaletteAPI.h"
#include "mheg/engine/MHEGPalette.h"
#include "mheg/engine/MhegGenericValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mheggenericvaluestest {

// The engine's palette as the colour model's palette service (only the entries are used).
class EnginePaletteAPI : public hal::AnyPaletteAPI {
public:
    zaze::Colour getColourAtIndex(unsigned char index) const override { return m_palette[index]; }
    unsigned char getNumberOfPaletteColours() const override { return MHEGPalette::num_mheg_colours; }
    bool isTransparent(unsigned char index) const override { return m_palette[index].isTranslucent(); }
    bool isFullyTransparent(unsigned char index) const override { return m_palette[index].isTransparent(); }
    unsigned char getTransparentColourIndex() const override { return MHEGPalette::transparent; }
    unsigned char blendColours(unsigned char source, unsigned char) const override { return source; }
    const unsigned char* getBlendRow(unsigned char) const override { return nullptr; }
    unsigned char getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const override { return m_palette.nearest(colour, out); }
    const hal::AnyPalette& palette() const override { return m_palette; }

private:
    MHEGPalette m_palette;
};

ASN1DynOctStr octets(const std::string& text) { return ASN1DynOctStr{ASN1UINT(text.size()), reinterpret_cast<const uint8_t*>(text.data())}; }

class GenericValues : public ::testing::Test {
protected:
    zaze::Colour colourOf(const zaze::ColourData& data) { return colours.toDirectColour(data); }

    EnginePaletteAPI paletteAPI;
    hal::ARGB8888ColourAPI colours{paletteAPI};
};

TEST_F(GenericValues, AbsoluteColoursRawAndTextual) {
    struct Case {
        std::string text;
        bool result;
        bool written;
        zaze::Colour colour;
    };
    const Case cases[] = {
        {std::string("\xFF\x00\x00\x00", 4), true, true, {255, 255, 0, 0}},
        {std::string("=FF=00=00=00"), true, true, {255, 255, 0, 0}},  // 12 octets of escapes
        {std::string("=\x01\x02\x03", 4), true, true, {255 - 3, '=', 1, 2}},  // four octets are raw even with "="
        {std::string("abcde"), false, true, {uint8_t(255 - 'd'), 'a', 'b', 'c'}},
        {std::string("=7f=80=ffz"), true, true, {uint8_t(255 - 'z'), 0x7F, 0x80, 0xFF}},
        {std::string("=gg=00=00=00"), true, true, {255, 0, 0, 0}},  // a non-digit counts 0
        {std::string("ab"), false, false, {}},
        {std::string("0123456789abc"), false, false, {}},
    };
    for (const Case& c : cases) {
        ASN1DynOctStr value = octets(c.text);
        zaze::ColourData out(0x12345678);
        EXPECT_EQ(c.result, GetColourIndex(colours, &value, out)) << c.text;
        if (c.written) EXPECT_EQ(c.colour, colourOf(out)) << c.text;
        else EXPECT_EQ(0x12345678u, out.value()) << c.text;
    }
    zaze::ColourData out;
    EXPECT_FALSE(GetColourIndex(colours, static_cast<const ASN1DynOctStr*>(nullptr), out));
    unsigned char red = 1, green = 1, blue = 1, alpha = 1;
    std::string bytes("\x10\x20\x30\x40", 4);
    ASN1DynOctStr raw = octets(bytes);
    EXPECT_TRUE(GetColourComponents(&raw, red, green, blue, alpha));
    EXPECT_EQ(0x10, red);
    EXPECT_EQ(0x20, green);
    EXPECT_EQ(0x30, blue);
    EXPECT_EQ(255 - 0x40, alpha);
}

TEST_F(GenericValues, ColourIndexesGoThroughThePalette) {
    Colour index{Colour::T_colour_index, {}};
    index.u.colour_index = 0x100 + MHEGPalette::red;  // the low 8 bits
    zaze::ColourData out;
    ASSERT_TRUE(GetColourIndex(colours, index, out));
    EXPECT_EQ(zaze::Colour(255, 255, 0, 0), colourOf(out));
    GenericInteger literal{GenericInteger::T_integer, {}};
    literal.u.integer = MHEGPalette::blue;
    NewColour newIndex{NewColour::T_new_colour_index, {}};
    newIndex.u.new_colour_index = &literal;
    ASSERT_TRUE(GetNewColourIndex(colours, nullptr, newIndex, out));
    EXPECT_EQ(zaze::Colour(255, 0, 0, 255), colourOf(out));
    // An indirect colour index needs a variable of the calling group.
    ObjectReference reference{ObjectReference::T_internal_reference, {}};
    GenericInteger indirect{GenericInteger::T_indirect_reference, {}};
    indirect.u.indirect_reference = &reference;
    newIndex.u.new_colour_index = &indirect;
    EXPECT_FALSE(GetNewColourIndex(colours, nullptr, newIndex, out));
}

TEST_F(GenericValues, LiteralsAreReadAndRewrittenInPlace) {
    GenericBoolean flag{GenericBoolean::T_boolean, {}};
    flag.u.boolean = 0;
    ASSERT_TRUE(setGenericBoolean(nullptr, &flag, true));
    bool read = false;
    ASSERT_TRUE(cvtBoolean(nullptr, read, flag));
    EXPECT_TRUE(read);
    unsigned char byte = 0;
    ASSERT_TRUE(getGenericBoolean(nullptr, &flag, &byte));
    EXPECT_EQ(255, byte);
    GenericInteger number{GenericInteger::T_integer, {}};
    number.u.integer = 4;
    ASSERT_TRUE(setGenericInteger(nullptr, &number, 9));
    int value = 0;
    ASSERT_TRUE(getGenericInteger(nullptr, &number, &value));
    EXPECT_EQ(9, value);
    int* pointer = nullptr;
    ASSERT_TRUE(getIntegerPtr(nullptr, &number, &pointer));
    EXPECT_EQ(&number.u.integer, pointer);
    std::string text = "hello";
    ASN1DynOctStr literal = octets(text);
    GenericOctetString string{GenericOctetString::T_octetstring, {}};
    string.u.octetstring = &literal;
    char* copy = nullptr;
    ASSERT_TRUE(getGenericOctetString(nullptr, &string, &copy));
    EXPECT_STREQ("hello", copy);
    delete[] copy;
    EXPECT_EQ(5u, getGenericOctetStringLen(nullptr, &string));
    EXPECT_FALSE(setGenericOctetString(nullptr, &string, "x")) << "a literal octet string is not written";
    // An indirect value without a group does not resolve and leaves the output unchanged.
    ObjectReference reference{ObjectReference::T_internal_reference, {}};
    GenericInteger indirect{GenericInteger::T_indirect_reference, {}};
    indirect.u.indirect_reference = &reference;
    value = 77;
    EXPECT_FALSE(getGenericInteger(nullptr, &indirect, &value));
    EXPECT_EQ(77, value);
}

TEST(OctetStringHelpers, CopiesComparisonsAndRanges) {
    std::string text = "abc";
    ASN1DynOctStr source = octets(text);
    ASN1DynOctStr* copy = newOctetString(source);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3u, copy->numocts);
    EXPECT_EQ(0, std::memcmp(copy->data, "abc", 4)) << "the copy ends in a zero";
    freeOctetString(copy);
    ASN1DynOctStr empty{0, nullptr};
    copy = newOctetString(empty);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0u, copy->numocts);
    EXPECT_EQ(nullptr, copy->data);
    freeOctetString(copy);
    char* terminated = nullptr;
    ASSERT_TRUE(getOctetString(&empty, &terminated));
    EXPECT_STREQ("", terminated);
    delete[] terminated;
    EXPECT_EQ(0u, getOctetStringLen(nullptr));
    EXPECT_EQ(-1, mhegMemicmp("abc", "ABD", 3));
    EXPECT_EQ(0, mhegMemicmp("abc", "ABD", 2));
    EXPECT_EQ(1, mhegMemicmp("b", "A", 1));
    EXPECT_EQ(1, mhegMemicmp("\x01", "\x80", 1)) << "compared as signed bytes: 0x80 is below 1";
    EXPECT_EQ(0, mhegMemicmp(nullptr, "a", 1));
    EXPECT_EQ(255, check_range(0, 300, 255));
    EXPECT_EQ(10, check_range(10, 5, 20));
    EXPECT_EQ(3, check_range(5, 9, 3));
    EXPECT_FALSE(isReferenceValid("   "));
    EXPECT_TRUE(isReferenceValid(" a"));
    EXPECT_FALSE(isReferenceValid(nullptr));
}

}  // namespace mheggenericvaluestest
