#include "slx/tables/BAT.h"
#include "slx/descriptors/BouquetNameDescriptor.h"
#include "slx/tables/RawSection.h"
#include "slx/descriptors/ServiceListDescriptor.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using testsection::Bytes;
using testsection::TransportStream;
using testsection::descriptor;
using testsection::operator+;

namespace {

Bytes batSection(unsigned bouquet, const Bytes& bouquetLoop, const std::vector<TransportStream>& streams, unsigned sectionNo = 0,
                 unsigned lastSectionNo = 0) {
    testsection::Header h;
    h.tid = 0x4A;
    h.tidxt = bouquet;
    h.sectionNo = sectionNo;
    h.lastSectionNo = lastSectionNo;
    return testsection::make(h, testsection::networkBody(bouquetLoop, streams));
}

bool insert(BAT& bat, const Bytes& bytes, unsigned pid = 0x11) {
    return bat.insert(RawSection(pid, bytes.data(), static_cast<unsigned>(bytes.size())));
}

std::vector<unsigned> tsids(const BAT& bat) {
    std::vector<unsigned> out;
    for (BATSubtableConstIterator it = bat.begin(); it != bat.end(); ++it) out.push_back(it.transportStreamId());
    return out;
}

Bytes name(const char* text) {
    return descriptor(0x47, testsection::text(text));
}

}  // namespace

TEST(BAT, AddressAndEntries) {
    BAT bat(0x11, 0x1234);
    EXPECT_EQ(0x1234u, bat.bouquetId());
    EXPECT_TRUE(bat.begin() == bat.end());
    EXPECT_EQ(0u, bat.bouquetNameDescriptor().length());
    EXPECT_FALSE(insert(bat, batSection(0x1235, {}, {})));
    EXPECT_FALSE(insert(bat, batSection(0x1234, {}, {}), 0x12));
    Bytes services = descriptor(0x41, {0x22, 0x61, 0x19, 0x22, 0x62, 0x19});
    ASSERT_TRUE(insert(bat, batSection(0x1234, name("Bouquet"), {{1080, 1, services}, {1081, 1, {}}})));
    EXPECT_EQ((std::vector<unsigned>{1080, 1081}), tsids(bat));
    BATSubtableConstIterator it = bat.begin();
    EXPECT_EQ(1u, it.originalNetworkId());
    ServiceListDescriptor list(it.serviceListDescriptor());
    ASSERT_EQ(2u, list.numberOfServices());
    EXPECT_EQ(0x2262u, list.serviceId(1));
    EXPECT_EQ(0x19u, list.serviceType(1));
    EXPECT_EQ("Bouquet", BouquetNameDescriptor(bat.bouquetNameDescriptor()).bouquetName());
}

// An empty bouquet loop puts the entries at byte 12; the transport_stream_loop_length field is
// not believed; a remainder of fewer than 6 bytes is one last entry.
TEST(BAT, EntryLoopBounds) {
    Bytes body = testsection::networkBody({}, {{7, 1, {}}});
    ASSERT_EQ(0xF0, body[0]);
    ASSERT_EQ(0x00, body[1]);
    body[2] = 0xF0;
    body[3] = 0x01;  // claims one byte; six follow
    body = body + Bytes{0x00, 0x08, 0x00};
    testsection::Header h;
    h.tid = 0x4A;
    h.tidxt = 1;
    BAT bat(0x11, 1);
    ASSERT_TRUE(insert(bat, testsection::make(h, body)));
    EXPECT_EQ((std::vector<unsigned>{7, 8}), tsids(bat));
    BATSubtableConstIterator it = bat.begin();
    EXPECT_EQ(6u, it.length());
    ++it;
    EXPECT_EQ(3u, it.length());
    EXPECT_EQ(0u, it.originalNetworkId());
    EXPECT_FALSE(it.descriptors().isValid());
}

// Bouquet-loop lookups: the first section only, or counted across all sections.
TEST(BAT, BouquetLoopAcrossSections) {
    BAT bat(0x11, 5);
    Bytes linkage = descriptor(0x4A, {0, 1, 0, 2, 0, 3, 0x09});
    ASSERT_TRUE(insert(bat, batSection(5, name("Second") + testsection::specifier(0x36) + descriptor(0x83, {2}), {}, 1, 1)));
    EXPECT_EQ("Second", BouquetNameDescriptor(bat.bouquetNameDescriptor()).bouquetName());  // lowest held slot
    ASSERT_TRUE(insert(bat, batSection(5, name("First") + linkage + testsection::specifier(0x36) + descriptor(0x83, {1}), {}, 0, 1)));
    EXPECT_EQ("First", BouquetNameDescriptor(bat.bouquetNameDescriptor()).bouquetName());
    EXPECT_EQ("Second", BouquetNameDescriptor(bat.descriptor(0x47, 1)).bouquetName());
    EXPECT_EQ(0u, bat.descriptor(0x47, 2).length());
    EXPECT_EQ(0x09, bat.linkageDescriptor(0).body()[8]);
    EXPECT_EQ(0u, bat.linkageDescriptor(1).length());
    EXPECT_EQ(0x36, bat.privateDataSpecifierDescriptor().body()[5]);
    EXPECT_EQ(0u, bat.multilingualBouquetNameDescriptor().length());
    EXPECT_EQ(1, bat.privateDescriptor(0x83, 0x36, 0).body()[2]);
    EXPECT_EQ(2, bat.privateDescriptor(0x83, 0x36, 1).body()[2]);
    EXPECT_EQ(0u, bat.privateDescriptor(0x83, 0x28, 0).length());
}

// The D-Smart descriptors are found by tag alone, whatever specifier precedes them.
TEST(BAT, TransportLoopLookups) {
    BAT bat(0x11, 5);
    Bytes loop = testsection::specifier(0x28) + descriptor(0xE2, {0xAA}) + descriptor(0x83, {1}) + testsection::specifier(0x36) +
                 descriptor(0x83, {2}) + descriptor(0xE4, {0xBB});
    ASSERT_TRUE(insert(bat, batSection(5, {}, {{9, 1, loop}})));
    BATSubtableConstIterator it = bat.begin();
    EXPECT_EQ(0xAA, it.dsmartLogicalChannelDescriptor().body()[2]);
    EXPECT_EQ(0xBB, it.dsmartServiceOrderListDescriptor().body()[2]);
    EXPECT_EQ(1, it.privateDescriptor(0x83).body()[2]);
    EXPECT_EQ(2, it.privateDescriptor(0x83, 0x36, 0).body()[2]);
    EXPECT_EQ(2, it.descriptor(0x83, 1).body()[2]);
    EXPECT_EQ(0u, it.privateDescriptor(0x83, 0x36, 1).length());
    EXPECT_EQ(0u, it.serviceListDescriptor().length());
}
