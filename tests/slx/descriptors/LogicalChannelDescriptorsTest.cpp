/*
 * Builds descriptor bytes by hand and checks what three logical channel parsers read back. Each
 * test wraps a payload with its tag through descriptor(), hands the raw pointer to Descriptor and
 * queries the parser built on it. The plain and HD simulcast forms hold bare four-byte entries,
 * whereas the NorDig form holds whole named lists, of which one is chosen by the country given to
 * the constructor.
 */
#include "slx/descriptors/HDSimulcastLogicalChannelDescriptor.h"
#include "slx/descriptors/LogicalChannelDescriptor.h"
#include "slx/descriptors/NordigLogicalChannelDescriptor.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

#include <string>

using testsection::Bytes;
using testsection::descriptor;
using testsection::operator+;

namespace {

// One NorDig channel list: id, name, country, service entries (id, visible, number).
struct Entry {
    unsigned service;
    bool visible;
    // At most 0x3FF: channelList leaves two bits for the high part, and a larger number would run
    // into the filler bits.
    unsigned number;
};

// Layout: id, name length, name, three country letters, byte length of the entries, then four
// bytes per entry. The lengths are single bytes, so 63 entries (252 bytes) are the most that fit.
Bytes channelList(unsigned id, const char* name, const char* country, const std::vector<Entry>& entries) {
    Bytes n = testsection::text(name);
    Bytes b = {static_cast<unsigned char>(id), static_cast<unsigned char>(n.size())};
    b = b + n + testsection::text(country);
    b.push_back(static_cast<unsigned char>(entries.size() * 4));
    for (const Entry& e : entries) {
        // High byte first. The third byte is the visible flag, five filler bits (0x7C) and the top
        // two bits of the number: visible 22 gives 0xFC 0x16, hidden 0x3FF gives 0x7F 0xFF.
        b = b + Bytes{static_cast<unsigned char>(e.service >> 8), static_cast<unsigned char>(e.service),
                      static_cast<unsigned char>((e.visible ? 0x80 : 0x00) | 0x7C | (e.number >> 8)), static_cast<unsigned char>(e.number)};
    }
    return b;
}

using testcountry::DENMARK, testcountry::FRANCE, testcountry::NORWAY, testcountry::SWEDEN;
// Matches no country in the lists below, so it reaches the fallback to the lowest id.
const CountryCode UNKNOWN = 0xFFFF;

}  // namespace

// The EICTA and UK forms of 0x83: 10 or 14 bits of number, the visible flag read or implied,
// by the private data specifier the descriptor stands after.
TEST(LogicalChannelDescriptor, NumberAndVisibilityBySpecifier) {
    // The two entries differ in the top bit of the number field, 0x8ABC against 0x0ABC. Cut to 10
    // bits both give 0x2BC (700), to 14 bits 0x0ABC (2748), so one payload tells the widths apart.
    Bytes d = descriptor(0x83, {0x12, 0x34, 0x8A, 0xBC, 0x12, 0x35, 0x0A, 0xBC});
    struct Case {
        unsigned specifier;
        unsigned number0;
        bool visible0;
        bool visible1;
    } cases[] = {
        {0x28, 0x2BC, true, false},     // EACEM / EICTA: 10 bits
        {0x29, 0x0ABC, true, false},    // NorDig v1: 14 bits
        {0x22, 0x0ABC, true, true},     // 14 bits, every service visible
        {0x233A, 0x2BC, true, true},    // UK: every service visible
        {0, 0x2BC, true, false},        // found outside any scope
        {0x3200, 0x2BC, true, false},
    };
    for (const Case& c : cases) {
        LogicalChannelDescriptor lcn(Descriptor(d.data()), c.specifier);
        ASSERT_EQ(2u, lcn.numberOfServices());
        EXPECT_EQ(0x1234u, lcn.serviceID(0));
        EXPECT_EQ(0x1235u, lcn.serviceID(1));
        EXPECT_EQ(c.number0, lcn.logicalChannelNumber(0)) << std::hex << c.specifier;
        EXPECT_EQ(c.number0, lcn.logicalChannelNumber(1)) << std::hex << c.specifier;
        EXPECT_EQ(c.visible0, lcn.visible(0)) << std::hex << c.specifier;
        EXPECT_EQ(c.visible1, lcn.visible(1)) << std::hex << c.specifier;
    }
    EXPECT_EQ(700u, LogicalChannelDescriptor(Descriptor(d.data()), 0x28).logicalChannelNumber(0));
    EXPECT_EQ(2748u, LogicalChannelDescriptor(Descriptor(d.data()), 0x29).logicalChannelNumber(0));
    // Seven bytes make one entry of four; the three left over are not counted.
    Bytes partial = descriptor(0x83, {0x12, 0x34, 0x8A, 0xBC, 0x00, 0x01, 0x02});
    EXPECT_EQ(1u, LogicalChannelDescriptor(Descriptor(partial.data()), 0x28).numberOfServices());
}

TEST(HDSimulcastLogicalChannelDescriptor, CountsAndFields) {
    struct Case {
        Bytes payload;
        unsigned count;
    } cases[] = {
        {{}, 0}, {{1, 2, 3}, 0}, {{1, 2, 3, 4}, 1}, {{0, 1, 0x80, 1, 0, 2, 0x7C, 2}, 2}, {{0, 1, 0x80, 1, 0, 2, 0x7C, 2, 9}, 2},
    };
    for (const Case& c : cases) {
        Bytes d = descriptor(0x88, c.payload);
        EXPECT_EQ(c.count, HDSimulcastLogicalChannelDescriptor(Descriptor(d.data())).numberOfServices()) << c.payload.size();
    }
    // 0xFFFF gives the flag and, from the low ten bits, 0x3FF. 0x4065 has the top bit clear, so
    // its flag is 0, and the 0x40 bit must not leak into the number 0x065.
    Bytes d = descriptor(0x88, {0x10, 0x41, 0xFF, 0xFF, 0x10, 0x42, 0x40, 0x65});
    HDSimulcastLogicalChannelDescriptor hd{Descriptor(d.data())};
    EXPECT_EQ(0x1041u, hd.serviceID(0));
    EXPECT_EQ(1u, hd.visibleServiceFlag(0));
    EXPECT_EQ(0x3FFu, hd.logicalChannelNumber(0));
    EXPECT_EQ(0u, hd.visibleServiceFlag(1));
    EXPECT_EQ(0x065u, hd.logicalChannelNumber(1));
}

// The list chosen for a country: the lowest id among the country's lists, else the lowest id.
TEST(NordigLogicalChannelDescriptor, ListSelection) {
    // Sweden's list 3 comes first and its list 2 last, with Norway's list 1 between them. Taking
    // the first match would give Sweden 3, and taking the lowest id of all would give it 1, so
    // only the full rule yields 2.
    Bytes d = descriptor(0x87, channelList(3, "SE a", "swe", {{0x0301, true, 3}}) + channelList(1, "NO", "nor", {{0x0101, true, 1}}) +
                                   channelList(2, "SE b", "SWE", {{0x0201, false, 0x3FF}, {0x0202, true, 22}}));
    struct Case {
        CountryCode country;
        unsigned list;
        const char* code;
    } cases[] = {{SWEDEN, 2, "SWE"}, {NORWAY, 1, "nor"}, {DENMARK, 1, "nor"}, {UNKNOWN, 1, "nor"}};
    for (const Case& c : cases) {
        NordigLogicalChannelDescriptor n(Descriptor(d.data()), c.country);
        EXPECT_EQ(c.list, n.channelListId()) << c.country;
        ASSERT_NE(nullptr, n.country());
        // In the descriptor a length byte, not a terminator, follows the three letters, so exactly
        // three are copied. They come back in the case they were sent in.
        EXPECT_EQ(c.code, std::string(reinterpret_cast<const char*>(n.country()), 3));
    }
    NordigLogicalChannelDescriptor sweden(Descriptor(d.data()), SWEDEN);
    ASSERT_EQ(2u, sweden.numberOfServices());
    EXPECT_EQ(0x0201u, sweden.serviceID(0));
    EXPECT_FALSE(sweden.visible(0));
    EXPECT_EQ(0x3FFu, sweden.logicalChannelNumber(0));
    EXPECT_EQ(0x0202u, sweden.serviceID(1));
    EXPECT_TRUE(sweden.visible(1));
    EXPECT_EQ(22u, sweden.logicalChannelNumber(1));
}

// A list that runs past the descriptor stops the walk: only an earlier country match stands.
TEST(NordigLogicalChannelDescriptor, OverrunAndEmpty) {
    // With an empty name the list's length byte stands at index 5, after the id, the zero name
    // length and three letters.
    Bytes overrun = channelList(2, "", "ZZZ", {{1, true, 1}});
    overrun[5] = 40;  // its descriptor_length now runs past the end
    Bytes matched = descriptor(0x87, channelList(5, "NO", "nor", {{0x0101, true, 1}}) + overrun);
    NordigLogicalChannelDescriptor kept(Descriptor(matched.data()), NORWAY);
    EXPECT_EQ(5u, kept.channelListId());
    EXPECT_EQ(1u, kept.numberOfServices());
    // Sweden has no match before the broken list, and the complete list 5 is not used as a
    // fallback.
    NordigLogicalChannelDescriptor none(Descriptor(matched.data()), SWEDEN);
    EXPECT_FALSE(none.hasSelectedList());
    EXPECT_EQ(0u, none.numberOfServices());
    EXPECT_EQ(nullptr, none.country());

    Bytes empty = descriptor(0x87, {});
    EXPECT_EQ(0u, NordigLogicalChannelDescriptor(Descriptor(empty.data()), NORWAY).numberOfServices());
    // Id 255 is not selected, neither as Norway's own match nor as the fallback for France.
    Bytes only255 = descriptor(0x87, channelList(255, "X", "nor", {{1, true, 1}}));
    EXPECT_FALSE(NordigLogicalChannelDescriptor(Descriptor(only255.data()), NORWAY).hasSelectedList());
    EXPECT_FALSE(NordigLogicalChannelDescriptor(Descriptor(only255.data()), FRANCE).hasSelectedList());
}
