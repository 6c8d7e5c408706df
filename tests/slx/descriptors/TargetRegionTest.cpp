/*
 * Checks region equality and the two descriptors that carry regions, one as bare codes and one
 * with names. In both descriptors a depth of up to 3 tells how many codes an entry holds, and
 * codes that are absent read as 255 or, for the 16-bit tertiary code, 0xFFFF. Entries vary in
 * length, so they are walked in order, and one that would run past the descriptor is not counted.
 * The equality test matters to the rest because codes below the depth, including those fillers,
 * must not affect a comparison.
 */
#include "slx/descriptors/TargetRegion.h"
#include "slx/descriptors/TargetRegionDescriptor.h"
#include "slx/descriptors/TargetRegionNameDescriptor.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

using testsection::Bytes;
using testsection::extension;
using testsection::operator+;

namespace {
using testcountry::FRANCE, testcountry::GERMANY;
const CountryCode UNITED_KINGDOM = testcountry::UK;
}

// Equal when depth and country agree and the codes agree down to the depth.
TEST(TargetRegion, Equality) {
    // Values stand in the order depth, country, primary, secondary, tertiary. At depth 1 the pairs
    // 7, 100 and 9, 200 are ignored, so the first case is equal; at depth 0 the country alone
    // decides. The depth 3 cases 0x0101 and 0x0102 differ in the low byte, so the tertiary code
    // must be compared in full.
    struct Case {
        TargetRegion a;
        TargetRegion b;
        bool equal;
    } cases[] = {
        {{1, UNITED_KINGDOM, 3, 7, 100}, {1, UNITED_KINGDOM, 3, 9, 200}, true},
        {{1, UNITED_KINGDOM, 3, 7, 100}, {2, UNITED_KINGDOM, 3, 7, 100}, false},
        {{1, UNITED_KINGDOM, 3, 7, 100}, {1, FRANCE, 3, 7, 100}, false},
        {{1, UNITED_KINGDOM, 3, 7, 100}, {1, UNITED_KINGDOM, 4, 7, 100}, false},
        {{0, GERMANY, 1, 2, 3}, {0, GERMANY, 9, 9, 9}, true},
        {{2, GERMANY, 1, 2, 3}, {2, GERMANY, 1, 2, 4}, true},
        {{2, GERMANY, 1, 2, 3}, {2, GERMANY, 1, 5, 3}, false},
        {{3, GERMANY, 1, 2, 0x0101}, {3, GERMANY, 1, 2, 0x0102}, false},
        {{3, GERMANY, 1, 2, 0x0101}, {3, GERMANY, 1, 2, 0x0101}, true},
    };
    // Each pair is also compared the other way round and through !=, so the operators cannot drift
    // apart.
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b) << c.a.regionDepth() << " " << c.b.regionDepth();
        EXPECT_EQ(!c.equal, c.a != c.b);
        EXPECT_EQ(c.equal, c.b == c.a);
    }
}

TEST(TargetRegionDescriptor, CountryOnly) {
    // A country with no loop after it still counts as one region, of depth 0, covering the whole
    // country.
    Bytes d = extension(0x09, testsection::text("GBR"));
    TargetRegionDescriptor t{Descriptor(d.data())};
    EXPECT_FALSE(t.containsLoop());
    ASSERT_EQ(1u, t.numRegions());
    EXPECT_EQ(0u, t.regionDepth(0));
    EXPECT_EQ(UNITED_KINGDOM, t.countryCode(0));
    EXPECT_EQ(255u, t.primaryRegionCode(0));
    EXPECT_EQ(255u, t.secondaryRegionCode(0));
    EXPECT_EQ(0xFFFFu, t.tertiaryRegionCode(0));
}

TEST(TargetRegionDescriptor, Entries) {
    // (flag 0, depth 1, primary 5), (flag 1, "fra", depth 2, 1, 2), (flag 0, depth 3, 7, 8, 0x0102),
    // then an entry whose last byte would lie past the descriptor.
    Bytes d = extension(0x09, testsection::text("GBR") + Bytes{0x01, 5} + Bytes{0x06} + testsection::text("fra") + Bytes{1, 2} +
                                  Bytes{0x03, 7, 8, 0x01, 0x02} + Bytes{0x02, 9});
    TargetRegionDescriptor t{Descriptor(d.data())};
    EXPECT_TRUE(t.containsLoop());
    ASSERT_EQ(3u, t.numRegions());
    // Region 2 returns to the descriptor's own country: the "fra" of region 1 holds for that entry
    // alone.
    struct Row {
        unsigned depth;
        CountryCode country;
        unsigned primary, secondary, tertiary;
    } rows[] = {{1, UNITED_KINGDOM, 5, 255, 0xFFFF}, {2, FRANCE, 1, 2, 0xFFFF}, {3, UNITED_KINGDOM, 7, 8, 0x0102}};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].depth, t.regionDepth(i)) << i;
        EXPECT_EQ(rows[i].country, t.countryCode(i)) << i;
        EXPECT_EQ(rows[i].primary, t.primaryRegionCode(i)) << i;
        EXPECT_EQ(rows[i].secondary, t.secondaryRegionCode(i)) << i;
        EXPECT_EQ(rows[i].tertiary, t.tertiaryRegionCode(i)) << i;
    }
    // Offsets count from the descriptor's tag: three header bytes and "GBR" put region 0 at 6. It
    // takes two bytes, so region 1 starts at 8, and its flag byte, three letters and two codes
    // make a length of 6.
    EXPECT_EQ(6u, t.getStartOfRegion(0));
    EXPECT_EQ(8u, t.getStartOfRegion(1));
    EXPECT_EQ(6u, t.getRegionLength(t.getStartOfRegion(1)));
    // A region made of the descriptor equals the one the receiver is in, down to its depth.
    TargetRegion made(t.regionDepth(1), t.countryCode(1), t.primaryRegionCode(1), t.secondaryRegionCode(1), t.tertiaryRegionCode(1));
    // Tertiary 77 meets the filler 0xFFFF here, which does no harm at depth 2.
    EXPECT_TRUE(made == TargetRegion(2, FRANCE, 1, 2, 77));
    // A flagged country whose bytes run past the descriptor falls back to the descriptor's own.
    Bytes cut = extension(0x09, testsection::text("GBR") + Bytes{0x04, 'f'});
    // 0x04 sets the country flag with depth 0, but one letter follows instead of three. The entry
    // is not counted, yet countryCode(0) still answers.
    EXPECT_EQ(UNITED_KINGDOM, TargetRegionDescriptor(Descriptor(cut.data())).countryCode(0));
    EXPECT_EQ(0u, TargetRegionDescriptor(Descriptor(cut.data())).numRegions());
}

TEST(TargetRegionNameDescriptor, Names) {
    // Depth 0 "Wales"; depth 2 "Cardiff" with codes 1 and 2; depth 3 "Bay"; then an entry that
    // runs past the descriptor.
    Bytes d = extension(0x0A, testsection::text("GBRENG") + Bytes{0x05} + testsection::text("Wales") + Bytes{1} + Bytes{0x80 | 7} +
                            testsection::text("Cardiff") + Bytes{1, 2} + Bytes{0xC0 | 3} + testsection::text("Bay") +
                            Bytes{1, 2, 0x01, 0x02} + Bytes{0x40 | 9} + testsection::text("Cut"));
    // The byte before each name has the depth in its top two bits and the name length in the other
    // six: 0x87 is depth 2 and length 7. The codes follow the name. The last entry claims nine
    // letters where three remain, so the walk ends at three regions.
    TargetRegionNameDescriptor t{Descriptor(d.data())};
    EXPECT_EQ(UNITED_KINGDOM, t.countryCode());
    EXPECT_STREQ("ENG", t.languageCode().charArray());
    ASSERT_EQ(3u, t.numRegions());
    EXPECT_EQ(0u, t.regionDepth(0));
    EXPECT_EQ("Wales", t.regionName(0));
    // Unlike in the other descriptor, an entry of depth 0 still carries a primary code here.
    EXPECT_EQ(1u, t.primaryRegionCode(0));
    EXPECT_EQ(255u, t.secondaryRegionCode(0));
    EXPECT_EQ(2u, t.regionDepth(1));
    EXPECT_EQ("Cardiff", t.regionName(1));
    EXPECT_EQ(2u, t.secondaryRegionCode(1));
    EXPECT_EQ(0xFFFFu, t.tertiaryRegionCode(1));
    EXPECT_EQ(3u, t.regionDepth(2));
    EXPECT_EQ("Bay", t.regionName(2));
    EXPECT_EQ(0x0102u, t.tertiaryRegionCode(2));
    // 0x42 is depth 1 with a name of two letters, followed by the primary code alone.
    Bytes depth1 = extension(0x0A, testsection::text("GBRENG") + Bytes{0x40 | 2} + testsection::text("Ab") + Bytes{4});
    TargetRegionNameDescriptor one{Descriptor(depth1.data())};
    ASSERT_EQ(1u, one.numRegions());
    EXPECT_EQ(1u, one.regionDepth(0));
    EXPECT_EQ(4u, one.primaryRegionCode(0));
    EXPECT_EQ(255u, one.secondaryRegionCode(0));
    EXPECT_EQ(0xFFFFu, one.tertiaryRegionCode(0));
    Bytes none = extension(0x0A, testsection::text("GBRENG"));
    EXPECT_EQ(0u, TargetRegionNameDescriptor(Descriptor(none.data())).numRegions());
}
