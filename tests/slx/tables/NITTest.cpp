#include "slx/tables/HDSimulcastServiceInformation.h"
#include "slx/tables/NIT.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "slx/tables/RawSection.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using testsection::Bytes;
using testsection::TransportStream;
using testsection::descriptor;
using testsection::extension;
using testsection::operator+;
using testsection::specifier;

namespace {

const unsigned NIT_PID = 0x10;

Bytes nitSection(unsigned networkId, const Bytes& networkLoop, const std::vector<TransportStream>& streams, unsigned sectionNo = 0,
                 unsigned lastSectionNo = 0, unsigned tid = 0x40) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = networkId;
    h.sectionNo = sectionNo;
    h.lastSectionNo = lastSectionNo;
    return testsection::make(h, testsection::networkBody(networkLoop, streams));
}

bool insert(NIT& nit, const Bytes& bytes, unsigned pid = NIT_PID) {
    return nit.insert(RawSection(pid, bytes.data(), static_cast<unsigned>(bytes.size())));
}

Bytes networkName(const char* text) {
    return descriptor(0x40, testsection::text(text));
}

// A one-byte descriptor whose payload tells which one it is.
Bytes marked(unsigned tag, unsigned mark) {
    return descriptor(tag, {static_cast<unsigned char>(mark)});
}

unsigned markOf(const Descriptor& d) {
    return d.length() > 2 ? d.body()[2] : 0u;
}

}  // namespace

TEST(NIT, AddressMatches) {
    Bytes actual = nitSection(0x20FA, networkName("F"), {});
    testsection::Header next;
    next.tid = 0x40;
    next.tidxt = 0x20FA;
    next.current = false;
    struct Case {
        const char* what;
        Bytes bytes;
        unsigned pid;
        bool actualTable;
        bool accepted;
    } cases[] = {
        {"actual", actual, NIT_PID, true, true},
        {"next", testsection::make(next, testsection::networkBody({}, {})), NIT_PID, true, false},
        {"other PID", actual, 0x11, true, false},
        {"other table offered to actual", nitSection(0x20FA, {}, {}, 0, 0, 0x41), NIT_PID, true, false},
        {"actual offered to other", actual, NIT_PID, false, false},
        {"other", nitSection(0x20FA, {}, {}, 0, 0, 0x41), NIT_PID, false, true},
        {"other network", nitSection(0x20FB, {}, {}), NIT_PID, true, false},
    };
    for (const Case& c : cases) {
        NIT nit(NIT_PID, 0x20FA, c.actualTable);
        EXPECT_EQ(c.accepted, insert(nit, c.bytes, c.pid)) << c.what;
    }
    NIT empty(NIT_PID, 1, true);
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_EQ(0u, empty.networkNameDescriptor().length());
    EXPECT_EQ(0u, empty.linkageDescriptor(0).length());
    EXPECT_EQ(0u, empty.MessageDescriptor(0).length());
    EXPECT_EQ(0u, empty.defaultAuthorityDescriptor(7).length());
}

// Network-loop lookups count across sections; the first-section lookups look at the lowest
// held slot only; the extension lookup stops at the first empty slot.
TEST(NIT, NetworkLoopLookups) {
    NIT nit(NIT_PID, 9, true);
    Bytes message = extension(0x08, Bytes{3} + testsection::text("engHello"));
    ASSERT_TRUE(insert(nit, nitSection(9, networkName("Later") + marked(0x4A, 2) + message + specifier(0x28) + marked(0x83, 2), {}, 1, 1)));
    EXPECT_EQ("Later", NetworkNameDescriptor(nit.networkNameDescriptor()).networkName());
    EXPECT_EQ(2u, markOf(nit.linkageDescriptor(0)));  // slot 1 is the first held
    EXPECT_EQ(0u, nit.MessageDescriptor(0).length());  // slot 0 is empty
    ASSERT_TRUE(insert(nit, nitSection(9, marked(0x4A, 1) + marked(0x73, 5) + specifier(0x28) + marked(0x83, 1), {}, 0, 1)));
    EXPECT_EQ("Later", NetworkNameDescriptor(nit.networkNameDescriptor()).networkName());
    EXPECT_EQ(0u, nit.descriptor(0x40, 1).length());
    EXPECT_EQ(1u, markOf(nit.linkageDescriptor(0)));
    EXPECT_EQ(0u, nit.linkageDescriptor(1).length());
    EXPECT_EQ(2u, markOf(nit.descriptor(0x4A, 1)));
    EXPECT_EQ(5u, markOf(nit.defaultAuthorityDescriptor()));
    EXPECT_EQ(3u, nit.MessageDescriptor(0).body()[3]);
    EXPECT_EQ(0u, nit.MessageDescriptor(1).length());
    EXPECT_EQ(1u, markOf(nit.privateDescriptor(0x83, 0x28, 0)));
    EXPECT_EQ(2u, markOf(nit.privateDescriptor(0x83, 0x28, 1)));
    EXPECT_EQ(2u, markOf(nit.privateDescriptor(0x83, 0, 1)));
    EXPECT_EQ(0u, nit.privateDescriptor(0x83, 0x29, 0).length());

    NIT names(NIT_PID, 9, true);
    ASSERT_TRUE(insert(names, nitSection(9, networkName("One"), {}, 0, 1)));
    ASSERT_TRUE(insert(names, nitSection(9, networkName("Two"), {}, 1, 1)));
    EXPECT_EQ("Two", NetworkNameDescriptor(names.descriptor(0x40, 1)).networkName());
}

TEST(NIT, TransportStreamLookups) {
    NIT nit(NIT_PID, 9, true);
    Bytes loop = descriptor(0x5A, Bytes(11, 0)) + extension(0x04, {1, 0, 2}) + descriptor(0x43, Bytes(11, 0)) +
                 descriptor(0x44, Bytes(11, 0)) + descriptor(0xE3, {}) + descriptor(0xED, {}) + descriptor(0x62, {3}) +
                 descriptor(0x41, {}) + marked(0x4A, 1) + marked(0x4A, 2) + marked(0x73, 1) + extension(0x09, testsection::text("GBR")) +
                 marked(0x83, 1) + marked(0x87, 1) + marked(0xB0, 1) + marked(0x88, 1) + specifier(0x28) + marked(0x83, 2) +
                 marked(0x83, 3) + marked(0x87, 2) + marked(0xB0, 2) + marked(0x88, 2) + marked(0xB0, 3) + specifier(0x233A) +
                 marked(0x83, 4) + marked(0x86, 1) + marked(0x88, 3) + specifier(0x29) + marked(0x87, 3);
    ASSERT_TRUE(insert(nit, nitSection(9, {}, {{4, 0x20FA, loop}})));
    NITSubtableConstIterator it = nit.begin();
    EXPECT_EQ(4u, it.transportStreamId());
    EXPECT_EQ(0x20FAu, it.originalNetworkId());
    struct Case {
        const char* what;
        Descriptor found;
        unsigned tag;
        unsigned mark;  // payload byte 0, or 0 when the descriptor is not looked at that way
    } cases[] = {
        {"terrestrial", it.terrestrialDeliveryDescriptor(), 0x5A, 0},
        {"T2", it.t2DeliverySystemDescriptor(), 0x7F, 0x04},
        {"satellite", it.satelliteDeliveryDescriptor(), 0x43, 0},
        {"cable", it.cableDeliveryDescriptor(), 0x44, 0},
        {"dsmart", it.dsmartPrivateSatelliteDeliveryDescriptor(), 0xE3, 0},
        {"dsmart S2", it.dsmartPrivateSatelliteDeliveryDescriptorForDVBS2(), 0xED, 0},
        {"frequency list", it.frequencyListDescriptor(), 0x62, 3},
        {"service list", it.serviceListDescriptor(), 0x41, 0},
        {"linkage 1", it.linkageDescriptor(1), 0x4A, 2},
        {"default authority", it.defaultAuthorityDescriptor(), 0x73, 1},
        {"target region", it.targetRegionDescriptor(0), 0x7F, 0x09},
        {"lcn any scope", it.logicalChannelDescriptor(), 0x83, 1},
        {"lcn in 0x28", it.logicalChannelDescriptor(0x28), 0x83, 2},
        {"lcn 2nd in 0x28", it.logicalChannelDescriptor(0x28, 1), 0x83, 3},
        {"lcn in 0x233A", it.logicalChannelDescriptor(0x233A), 0x83, 4},
        {"lcn 2nd in any specifier", it.logicalChannelDescriptor(0, 1), 0x83, 3},
        {"nordig any scope", it.nordigLogicalChannelDescriptor(), 0x87, 1},
        {"nordig in 0x29", it.nordigLogicalChannelDescriptor(0x29), 0x87, 3},
        {"nordig 2nd", it.nordigLogicalChannelDescriptorRequired(1), 0x87, 2},
        {"nordig 1st in 0x28", it.nordigLogicalChannelDescriptorRequired(0x28, 0), 0x87, 2},
        {"numericable any scope", it.numericableLogicalChannelDescriptor(), 0xB0, 1},
        {"numericable in 0x28", it.numericableLogicalChannelDescriptor(0x28), 0xB0, 2},
        {"numericable 2nd in 0x28", it.numericableLogicalChannelDescriptor(0x28, 1), 0xB0, 3},
        {"service attribute in 0x233A", it.serviceAttributeDescriptor(0x233A), 0x86, 1},
        {"hd simulcast France", it.hdSimulcastLogicalChannelDescriptor(4), 0x88, 1},
        {"hd simulcast UK", it.hdSimulcastLogicalChannelDescriptor(13), 0x88, 3},
        {"hd simulcast elsewhere", it.hdSimulcastLogicalChannelDescriptor(12), 0x88, 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(0u, c.found.length()) << c.what;
        EXPECT_EQ(c.tag, c.found.tag()) << c.what;
        if (c.mark != 0) {
            EXPECT_EQ(c.mark, markOf(c.found)) << c.what;
        }
    }
    EXPECT_EQ(0u, it.linkageDescriptor(2).length());
    EXPECT_EQ(0u, it.serviceAttributeDescriptor(0x28).length());
    EXPECT_EQ(0u, it.numericableLogicalChannelDescriptor(0x29, 0).length());
    EXPECT_EQ(0u, it.logicalChannelDescriptor(0x29).length());
}

// The numbered Numericable lookup stays in the scope it is given: the n-th descriptor of that
// specifier, never one of another.
TEST(NIT, NumericableLookupKeepsItsScope) {
    NIT nit(NIT_PID, 9, true);
    Bytes loop = specifier(0x28) + marked(0xB0, 1) + specifier(0x3E) + marked(0xB0, 2) + marked(0xB0, 3);
    ASSERT_TRUE(insert(nit, nitSection(9, {}, {{4, 1, loop}})));
    NITSubtableConstIterator it = nit.begin();
    EXPECT_EQ(2u, markOf(it.numericableLogicalChannelDescriptor(0x3E, 0)));
    EXPECT_EQ(3u, markOf(it.numericableLogicalChannelDescriptor(0x3E, 1)));
    EXPECT_EQ(0u, it.numericableLogicalChannelDescriptor(0x3E, 2).length());
    EXPECT_EQ(1u, markOf(it.numericableLogicalChannelDescriptor(0x28, 0)));
    EXPECT_EQ(0u, it.numericableLogicalChannelDescriptor(0x28, 1).length());
}

TEST(NIT, HdSimulcastScopeByCountry) {
    NIT nit(NIT_PID, 9, true);
    Bytes early = descriptor(0x88, {0x10, 0x01, 0x80, 0x65});
    ASSERT_TRUE(insert(nit, nitSection(9, {}, {{4, 0x233A, early + specifier(0x233A) + descriptor(0x88, {0x10, 0x02, 0x00, 0x66})},
                                              {5, 0x233A, {}},
                                              {6, 0x233A, specifier(0x28) + descriptor(0x88, {0x20, 0x01, 0x83, 0xE8, 0x20, 0x02, 0x80, 0x02})}})));
    VectorOfHDSimulcastServiceInformation uk;
    nit.hdSimulcastServiceInformation(13, uk);
    ASSERT_EQ(1u, uk.size());
    EXPECT_EQ(9u, uk[0].networkId());
    EXPECT_EQ(0x233Au, uk[0].originalNetworkId());
    EXPECT_EQ(4u, uk[0].transportStreamId());
    EXPECT_EQ(0x1002u, uk[0].serviceId());
    EXPECT_FALSE(uk[0].visible());
    EXPECT_EQ(0x66, uk[0].lcn());

    VectorOfHDSimulcastServiceInformation france;
    nit.hdSimulcastServiceInformation(4, france);
    ASSERT_EQ(3u, france.size());
    EXPECT_EQ(0x1001u, france[0].serviceId());  // the 0x88 before every specifier
    EXPECT_TRUE(france[0].visible());
    EXPECT_EQ(1000, france[1].lcn());
    EXPECT_EQ(6u, france[2].transportStreamId());

    VectorOfHDSimulcastServiceInformation sweden;
    nit.hdSimulcastServiceInformation(12, sweden);
    nit.hdSimulcastServiceInformation(12, sweden);  // appends
    ASSERT_EQ(4u, sweden.size());
    EXPECT_EQ(0x2002u, sweden[3].serviceId());
    EXPECT_EQ(2, sweden[3].lcn());
    EXPECT_EQ(-1, HDSimulcastServiceInformation().lcn());
}

TEST(NIT, DefaultAuthorityOfATransportStream) {
    NIT nit(NIT_PID, 9, true);
    ASSERT_TRUE(insert(nit, nitSection(9, {}, {{7, 1, {}}, {8, 1, marked(0x73, 8)}, {7, 2, marked(0x73, 2)}, {7, 3, marked(0x73, 3)}})));
    EXPECT_EQ(2u, markOf(nit.defaultAuthorityDescriptor(7)));
    EXPECT_EQ(8u, markOf(nit.defaultAuthorityDescriptor(8)));
    EXPECT_EQ(0u, nit.defaultAuthorityDescriptor(9).length());
}

// Entries never reach into the CRC: an overlong one is cut at the loop end, a remainder shorter
// than an entry header is one last entry; a network loop that reaches the CRC leaves none.
TEST(NIT, EntriesCutAtTheLoopEnd) {
    testsection::Header h;
    h.tid = 0x40;
    h.tidxt = 9;
    Bytes body = testsection::networkBody({}, {{1, 1, marked(0x73, 1)}, {2, 1, {}}});
    body[8] = 0xFF;  // entry 1's transport_descriptors_length: 0xF03
    NIT cut(NIT_PID, 9, true);
    Bytes s = testsection::make(h, body);
    ASSERT_TRUE(insert(cut, s));
    std::vector<unsigned> tsids;
    for (NITSubtableConstIterator it = cut.begin(); it != cut.end(); ++it) tsids.push_back(it.transportStreamId());
    EXPECT_EQ(std::vector<unsigned>{1}, tsids);
    EXPECT_EQ(s.size() - 4 - 12, cut.begin().length());

    NIT fragment(NIT_PID, 9, true);
    ASSERT_TRUE(insert(fragment, testsection::make(h, testsection::networkBody({}, {{1, 1, {}}}) + Bytes{0x00, 0x02, 0x00})));
    NITSubtableConstIterator it = fragment.begin();
    ++it;
    ASSERT_TRUE(it != fragment.end());
    EXPECT_EQ(2u, it.transportStreamId());
    EXPECT_EQ(3u, it.length());
    EXPECT_EQ(0u, it.terrestrialDeliveryDescriptor().length());
    ++it;
    EXPECT_TRUE(it == fragment.end());

    Bytes longNetwork = testsection::networkBody(networkName("N"), {{1, 1, {}}});
    longNetwork[0] = 0xF0;
    longNetwork[1] = 0x40;  // network_descriptors_length past the CRC
    NIT none(NIT_PID, 9, true);
    ASSERT_TRUE(insert(none, testsection::make(h, longNetwork)));
    EXPECT_TRUE(none.begin() == none.end());
}
