/*
 * Checks the views over linkage, network name and message descriptors against bytes built in the
 * tests. One helper supplies the fixed ids in front of the type-specific data, so a linkage test
 * varies just the type and what follows it. The linkage readers answer through a bool and out
 * parameters, and tests pair accepted bytes with refused ones that differ in length or type.
 */
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/MessageDescriptor.h"
#include "slx/descriptors/MultilingualNetworkNameDescriptor.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

using testsection::Bytes;
using testsection::descriptor;
using testsection::operator+;
using testsection::text;

namespace {

// Seven fixed bytes come before the private data: transport stream 0x1044, network 0x233A, service
// 0x1100 and the linkage type, which must fit one byte.
Bytes linkage(unsigned type, const Bytes& privateData) {
    return descriptor(0x4A, Bytes{0x10, 0x44, 0x23, 0x3A, 0x11, 0x00, static_cast<unsigned char>(type)} + privateData);
}

}  // namespace

TEST(LinkageDescriptor, SoftwareUpdateLinkages) {
    // The leading 4 is the entry's length: three OUI bytes and one more. A length of 3, as in
    // shortOui, is refused although the OUI is complete, and oui keeps its old value.
    Bytes ssu = linkage(0x09, {4, 0x00, 0x15, 0x0A, 0x00});
    LinkageDescriptor l{Descriptor(ssu.data())};
    EXPECT_EQ(0x1044u, l.transportStreamId());
    EXPECT_EQ(0x233Au, l.originalNetworkId());
    EXPECT_EQ(0x1100u, l.serviceId());
    unsigned oui = 0;
    ASSERT_TRUE(l.ssuOui(oui));
    EXPECT_EQ(0x00150Au, oui);
    Bytes shortOui = linkage(0x09, {3, 0x00, 0x15, 0x0A});
    oui = 7;
    EXPECT_FALSE(LinkageDescriptor(Descriptor(shortOui.data())).ssuOui(oui));
    EXPECT_EQ(7u, oui);
    unsigned char table = 0;
    unsigned short onid = 0, tsid = 0;
    EXPECT_FALSE(l.ssuScanLinkage(table, onid, tsid));
    // The private byte is the table type; the ids come from the fixed part. The network id is
    // passed before the transport stream id, the reverse of eventLinkage, and a swap would compile
    // because both are unsigned short.
    Bytes scan = linkage(0x0A, {0x02});
    ASSERT_TRUE(LinkageDescriptor(Descriptor(scan.data())).ssuScanLinkage(table, onid, tsid));
    EXPECT_EQ(2, table);
    EXPECT_EQ(0x233A, onid);
    EXPECT_EQ(0x1044, tsid);
}

TEST(LinkageDescriptor, EventLinkage) {
    unsigned short tsid = 0, onid = 0, sid = 0, event = 0;
    zidad_bool simulcast = 0;
    // Event id 0x1234, then a flags byte whose 0x40 is the simulcast bit. The body must be exactly
    // ten bytes: one more is refused.
    Bytes ten = linkage(0x0D, {0x12, 0x34, 0x40});
    ASSERT_TRUE(LinkageDescriptor(Descriptor(ten.data())).eventLinkage(tsid, onid, sid, event, simulcast));
    EXPECT_EQ(0x1044, tsid);
    EXPECT_EQ(0x233A, onid);
    EXPECT_EQ(0x1100, sid);
    EXPECT_EQ(0x1234, event);
    EXPECT_TRUE(simulcast);
    Bytes eleven = linkage(0x0D, {0x12, 0x34, 0x40, 0x00});
    EXPECT_FALSE(LinkageDescriptor(Descriptor(eleven.data())).eventLinkage(tsid, onid, sid, event, simulcast));
    Bytes otherType = linkage(0x0E, {0x12, 0x34, 0x40});
    EXPECT_FALSE(LinkageDescriptor(Descriptor(otherType.data())).eventLinkage(tsid, onid, sid, event, simulcast));
}

TEST(LinkageDescriptor, ExtendedEventLinkage) {
    // Entries: link type 0 (skipped); link type 1 listed, simulcast, target id type 1 with both
    // id flags (transport stream, network, service); link type 1 not listed; user defined id.
    Bytes loop = Bytes{0x00, 0x01, 0x80} + Bytes{0x00, 0x02, 0x80 | 0x40 | 0x10 | 0x04 | 0x03, 0x10, 0x45, 0x23, 0x3B, 0x11, 0x01} +
                 Bytes{0x00, 0x03, 0x10} + Bytes{0x00, 0x04, 0x80 | 0x10 | 0x0C, 0xAB, 0xCD};
    // The loop is 20 bytes, in entries of 3, 9, 3 and 5. The reader must step over the two it
    // skips by their right size to reach the others. Ids that an entry does not carry read as 0.
    Bytes d = linkage(0x0E, Bytes{static_cast<unsigned char>(loop.size())} + loop);
    ArrayOfExtendedEventInfo out;
    ASSERT_TRUE(LinkageDescriptor(Descriptor(d.data())).extendedEventLinkage(out));
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(2, out[0].targetEventId);
    EXPECT_TRUE(out[0].eventSimulcast);
    EXPECT_EQ(1, out[0].targetIdType);
    EXPECT_EQ(0x1045, out[0].targetTransportStreamId);
    EXPECT_EQ(0x233B, out[0].targetOriginalNetworkId);
    EXPECT_EQ(0x1101, out[0].targetServiceId);
    EXPECT_EQ(4, out[1].targetEventId);
    EXPECT_EQ(3, out[1].targetIdType);
    EXPECT_EQ(0xABCD, out[1].userDefinedId);
    EXPECT_EQ(0, out[1].targetServiceId);
    // An empty loop appends nothing; an entry cut by the loop's end is not taken.
    Bytes empty = linkage(0x0E, {0});
    ArrayOfExtendedEventInfo none;
    EXPECT_FALSE(LinkageDescriptor(Descriptor(empty.data())).extendedEventLinkage(none));
    // cut holds one whole entry: event id, flags and a transport stream id, as neither id flag is
    // set. cutShort lacks the last id byte, and it gets a fresh array because none is no longer
    // empty.
    Bytes cut = linkage(0x0E, {5, 0x00, 0x02, 0x80 | 0x10 | 0x04, 0x10, 0x45});
    Bytes cutShort = linkage(0x0E, {4, 0x00, 0x02, 0x80 | 0x10 | 0x04, 0x10});
    EXPECT_TRUE(LinkageDescriptor(Descriptor(cut.data())).extendedEventLinkage(none));
    ArrayOfExtendedEventInfo cutOut;
    EXPECT_FALSE(LinkageDescriptor(Descriptor(cutShort.data())).extendedEventLinkage(cutOut));
}

TEST(NetworkNameDescriptors, NamesInOneAndSeveralLanguages) {
    Bytes name = descriptor(0x40, text("DTT - Russian Federation"));
    EXPECT_EQ("DTT - Russian Federation", NetworkNameDescriptor(Descriptor(name.data())).networkName());
    Bytes nul = descriptor(0x40, text("ASTRA 1") + Bytes{0x00});
    EXPECT_EQ("ASTRA 1", NetworkNameDescriptor(Descriptor(nul.data())).networkName());
    // The length 4 counts the selector 0x05, which picks ISO 8859-9 and is not part of the name.
    // There 0xE4 is U+00E4, two bytes in the UTF-8 result.
    Bytes m = descriptor(0x5B, text("eng") + Bytes{3} + text("Net") + text("swe") + Bytes{4, 0x05} + text("N") + Bytes{0xE4} + text("t"));
    MultilingualNetworkNameDescriptor ml{Descriptor(m.data())};
    ASSERT_EQ(2u, ml.numberOfItems());
    EXPECT_EQ("eng", ml.languageCode(0));
    EXPECT_EQ("Net", ml.networkName(0));
    EXPECT_EQ("swe", ml.languageCode(1));
    EXPECT_EQ("N\xc3\xa4t", ml.networkName(1));
    EXPECT_EQ("", ml.languageCode(2));
    EXPECT_EQ("", ml.networkName(2));
    Bytes empty = descriptor(0x5B, {});
    EXPECT_EQ(0u, MultilingualNetworkNameDescriptor(Descriptor(empty.data())).numberOfItems());
    EXPECT_EQ("", MultilingualNetworkNameDescriptor(Descriptor(empty.data())).networkName(0));
}

TEST(MessageDescriptor, Fields) {
    Bytes d = testsection::extension(0x08, Bytes{7} + text("eng") + text("Retune"));
    // The network id comes from the caller, not from the descriptor.
    MessageDescriptor m(0x3001, Descriptor(d.data()));
    EXPECT_EQ(7u, m.getMessageId());
    EXPECT_STREQ("eng", m.getLanguageCode().charArray());
    // Asserted first, so that memcmp does not run past a shorter message.
    ASSERT_EQ(6u, m.getMessageLength());
    EXPECT_EQ(0, std::memcmp("Retune", m.getMessage(), 6));
    EXPECT_EQ(0x3001u, m.getNetworkId());
    Bytes empty = testsection::extension(0x08, Bytes{7} + text("eng"));
    EXPECT_EQ(0u, MessageDescriptor(1, Descriptor(empty.data())).getMessageLength());
}
