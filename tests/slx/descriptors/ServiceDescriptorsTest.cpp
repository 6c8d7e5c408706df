/*
 * Feeds hand-made payloads to the parsers of descriptors that name, list or qualify services and
 * bouquets, and compares each decoded field. Some payloads are fixed-size records reached by
 * index, others are chains of length-prefixed strings that must be walked from the start. Several
 * tests add a stray byte, a false length or an index past the end, to fix what the parsers answer
 * then. The service and bouquet names also show where raw broadcast text becomes UTF-8.
 */
#include "slx/descriptors/BouquetNameDescriptor.h"
#include "slx/descriptors/MultilingualServiceNameDescriptor.h"
#include "slx/descriptors/PreferredNameIdentifierDescriptor.h"
#include "slx/descriptors/PreferredNameListDescriptor.h"
#include "slx/core/SIText.h"
#include "slx/descriptors/ServiceAttributeDescriptor.h"
#include "slx/descriptors/ServiceAvailabilityDescriptor.h"
#include "slx/descriptors/ServiceDescriptor.h"
#include "slx/descriptors/ServiceListDescriptor.h"
#include "slx/descriptors/ServiceRelocatedDescriptor.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

using testsection::Bytes;
using testsection::descriptor;
using testsection::operator+;
using testsection::text;

TEST(ServiceDescriptor, TypeProviderAndName) {
    // Type 1, a provider of length 0, then a name of length 3. The empty provider still takes its
    // length byte, which the parser has to step over to find the name.
    Bytes d = descriptor(0x48, Bytes{0x01, 0} + Bytes{3} + text("ABC"));
    ServiceDescriptor s{Descriptor(d.data())};
    EXPECT_EQ(1u, s.type());
    EXPECT_EQ("", s.provider());
    EXPECT_EQ("ABC", s.name());
    // The name keeps its character table selector for SIText.
    Bytes selector = descriptor(0x48, Bytes{0x19, 6} + text("Multi4") + Bytes{7, 0x0B} + text("Ch") + Bytes{0xE9} + text("rie"));
    // The name's length 7 counts the selector: 0x0B, two letters, 0xE9 and three letters. name()
    // returns all seven bytes raw, and extractLongName then drops the selector and turns 0xE9 into
    // the UTF-8 pair c3 a9.
    ServiceDescriptor t{Descriptor(selector.data())};
    EXPECT_EQ("Multi4", t.provider());
    ASSERT_EQ(7u, t.name().length());
    EXPECT_EQ(0x0B, t.name()[0]);
    UString decoded;
    SIText::extractLongName(t.name(), decoded);
    EXPECT_EQ("Ch\xc3\xa9rie", decoded);
    // A name length that runs past the descriptor gives the bytes up to its end.
    Bytes lying = descriptor(0x48, Bytes{0x01, 1} + text("P") + Bytes{50} + text("Name"));
    EXPECT_EQ("Name", ServiceDescriptor(Descriptor(lying.data())).name());
}

TEST(ServiceListDescriptor, Entries) {
    // Three bytes per entry, a 16-bit id and a type, so seven bytes hold two entries and one byte
    // over.
    Bytes d = descriptor(0x41, {0x04, 0x01, 0x19, 0x04, 0x02, 0x02, 0x77});
    ServiceListDescriptor s{Descriptor(d.data())};
    ASSERT_EQ(2u, s.numberOfServices());  // the last byte is ignored
    EXPECT_EQ(0x0401u, s.serviceId(0));
    EXPECT_EQ(0x19u, s.serviceType(0));
    EXPECT_EQ(0x0402u, s.serviceId(1));
    EXPECT_EQ(0x02u, s.serviceType(1));
}

TEST(ServiceAttributeDescriptor, Flags) {
    // The flags share the third byte of each record. 0xFE clears just the lowest bit and so hides
    // the service while numeric selection stays on; 0x01 does the reverse.
    Bytes d = descriptor(0x86, {0x10, 0x01, 0xFF, 0x10, 0x02, 0xFE, 0x10, 0x03, 0x01});
    ServiceAttributeDescriptor s{Descriptor(d.data())};
    ASSERT_EQ(3u, s.numberOfServices());
    EXPECT_EQ(0x1002u, s.serviceID(1));
    EXPECT_EQ(1u, s.numericSelectionFlag(0));
    EXPECT_EQ(1u, s.visibleServiceFlag(0));
    EXPECT_EQ(1u, s.numericSelectionFlag(1));
    EXPECT_EQ(0u, s.visibleServiceFlag(1));
    EXPECT_EQ(0u, s.numericSelectionFlag(2));
    EXPECT_EQ(1u, s.visibleServiceFlag(2));
}

TEST(ServiceAvailabilityDescriptor, ListedCellsAndTheRest) {
    // The top bit of the first byte says how to read the cell list. Set, the service is available
    // in the listed cells alone; clear, it is available everywhere else. An empty list therefore
    // means nowhere with 0x80 and everywhere with 0x00. In 0x7F the lower seven bits are set and
    // must not count as the flag.
    struct Case {
        Bytes payload;
        unsigned in2;
        unsigned in3;
    } cases[] = {
        {{0x80, 0x00, 0x01, 0x00, 0x02}, 1, 0},
        {{0x7F, 0x00, 0x01, 0x00, 0x02}, 0, 1},
        {{0x80}, 0, 0},
        {{0x00}, 1, 1},
    };
    for (const Case& c : cases) {
        Bytes d = descriptor(0x72, c.payload);
        ServiceAvailabilityDescriptor s{Descriptor(d.data())};
        // One flag byte, then two bytes per cell: a payload of 5 gives 2 cells, a payload of 1
        // gives none.
        EXPECT_EQ((c.payload.size() - 1) / 2, s.numberOfCells());
        EXPECT_EQ(c.in2, s.serviceAvailableInCell(2));
        EXPECT_EQ(c.in3, s.serviceAvailableInCell(3));
    }
    Bytes d = descriptor(0x72, {0x80, 0x12, 0x34});
    EXPECT_EQ(0x1234u, ServiceAvailabilityDescriptor(Descriptor(d.data())).cellIdentifier(0));
}

TEST(ServiceRelocatedDescriptor, OldIds) {
    Bytes d = testsection::extension(0x0B, {0x23, 0x3A, 0x10, 0x44, 0x11, 0x00});
    ServiceRelocatedDescriptor s{Descriptor(d.data())};
    EXPECT_EQ(0x233Au, s.old_originalNetworkId());
    EXPECT_EQ(0x1044u, s.old_transportStreamId());
    EXPECT_EQ(0x1100u, s.old_serviceId());
}

TEST(MultilingualServiceNameDescriptor, Items) {
    // Each item is a three-letter language, then provider and name, each behind its own length
    // byte. Items vary in size, so the second is found by stepping over the first.
    Bytes d = descriptor(0x5D, text("eng") + Bytes{3} + text("Net") + Bytes{3} + text("One") + text("cym") + Bytes{3} + text("Net") +
                                   Bytes{2} + text("Un"));
    MultilingualServiceNameDescriptor m{Descriptor(d.data())};
    ASSERT_EQ(2u, m.numberOfItems());
    EXPECT_EQ("eng", m.languageCode(0));
    EXPECT_EQ("One", m.name(0));
    EXPECT_EQ("cym", m.languageCode(1));
    EXPECT_EQ("Net", m.provider(1));
    EXPECT_EQ("Un", m.name(1));
    // An index past the last item gives empty strings instead of a failure.
    EXPECT_EQ("", m.name(2));
    EXPECT_EQ("", m.languageCode(2));
    Bytes empty = descriptor(0x5D, {});
    EXPECT_EQ(0u, MultilingualServiceNameDescriptor(Descriptor(empty.data())).numberOfItems());
}

TEST(PreferredNameListDescriptor, LanguagesAndNames) {
    // Per language: three letters, a count of names, then id, length and text for each name.
    // English has ids 1 and 2, French has id 7. The accessors for names take the name index first
    // and the language index second, so id(1, 0) is the second English name.
    Bytes d = descriptor(0x84, text("eng") + Bytes{2} + Bytes{1, 3} + text("One") + Bytes{2, 3} + text("Two") + text("fra") + Bytes{1} +
                                   Bytes{7, 2} + text("Un"));
    PreferredNameListDescriptor p{Descriptor(d.data())};
    EXPECT_EQ(2u, p.numberOfLanguages());
    EXPECT_STREQ("eng", p.langCode(0).charArray());
    EXPECT_STREQ("fre", p.langCode(1).charArray());  // normalised
    EXPECT_STREQ("und", p.langCode(2).charArray());
    EXPECT_EQ(2u, p.numberOfNames(0));
    EXPECT_EQ(1u, p.numberOfNames(1));
    EXPECT_EQ(0u, p.numberOfNames(2));
    EXPECT_EQ(2u, p.id(1, 0));
    EXPECT_EQ("Two", p.name(1, 0));
    EXPECT_EQ(7u, p.id(0, 1));
    EXPECT_EQ("Un", p.name(0, 1));
    EXPECT_EQ("", p.name(0, 2));
    EXPECT_EQ(0u, p.id(0, 2));
    // The parser reads the caller's buffer in place, starting after the tag and length bytes, so
    // the buffer must outlive it.
    EXPECT_EQ(d.data() + 2, p.begin());
    EXPECT_EQ(d.data() + d.size(), p.end());
    EXPECT_EQ(d.data() + 2, p.findLanguage(0));
    EXPECT_EQ(nullptr, p.findLanguage(2));
    EXPECT_EQ(nullptr, p.findName(1, 1));
    Bytes id = descriptor(0x85, {4});
    EXPECT_EQ(4u, PreferredNameIdentifierDescriptor(Descriptor(id.data())).id());
}

TEST(BouquetNameDescriptor, DecodedName) {
    // The three leading bytes select the character table and do not show in the result. Each of
    // the three bytes after them becomes a two-byte UTF-8 sequence.
    Bytes d = descriptor(0x47, Bytes{0x10, 0x00, 0x05} + Bytes{0xBC, 0xD0, 0xD0});
    EXPECT_EQ("\xd0\x9c\xd0\xb0\xd0\xb0", BouquetNameDescriptor(Descriptor(d.data())).bouquetName());
}
