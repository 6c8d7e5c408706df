/*
 * Feeds hand-built DVB service description sections to SDT, then checks which ones it accepts and
 * what its iterator reads back. The helpers turn a list of services into section bytes and hand
 * them to SDT::insert as a RawSection; the tests then walk the table with begin, end and find. A
 * descriptor query that matches nothing gives an object of length 0, which the tests take as the
 * sign of absence. Tests share no table, and a table needs an accepted section before its iterator
 * has a service to read.
 */
#include "slx/tables/RawSection.h"
#include "slx/tables/SDT.h"
#include "slx/descriptors/ServiceAccessor.h"
#include "slx/descriptors/ServiceDescriptor.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using testsection::Bytes;
using testsection::Service;
using testsection::descriptor;
using testsection::operator+;

namespace {

const unsigned SDT_PID = 0x11;

// The transport stream id goes into the section header as the table id extension, the original
// network id into the body. The defaults describe a complete one-section table with id 0x42, the
// SDT of the actual transport stream.
Bytes sdtSection(unsigned tsid, unsigned onid, const std::vector<Service>& services, unsigned sectionNo = 0,
                 unsigned lastSectionNo = 0, unsigned tid = 0x42) {
    testsection::Header h;
    h.tid = tid;
    h.tidxt = tsid;
    h.sectionNo = sectionNo;
    h.lastSectionNo = lastSectionNo;
    return testsection::make(h, testsection::sdtBody(onid, services));
}

// Two length-prefixed strings follow the service type. Type 1 with an empty provider and the name
// "One" gives the payload 01 00 03 and three letters: six bytes, or eight with tag and length.
// Each length is cast to one byte, so text must stay below 256 bytes.
Bytes serviceDescriptor(unsigned type, const char* provider, const char* name) {
    Bytes p = testsection::text(provider);
    Bytes n = testsection::text(name);
    return descriptor(0x48, Bytes{static_cast<unsigned char>(type), static_cast<unsigned char>(p.size())} + p +
                                Bytes{static_cast<unsigned char>(n.size())} + n);
}

bool insert(SDT& sdt, const Bytes& bytes, unsigned pid = SDT_PID) {
    return sdt.insert(RawSection(pid, bytes.data(), static_cast<unsigned>(bytes.size())));
}

// Duplicates are kept, so a comparison shows repeated services as well as section order.
std::vector<unsigned> ids(const SDT& sdt) {
    std::vector<unsigned> out;
    for (SDTSubtableConstIterator it = sdt.begin(); it != sdt.end(); ++it) out.push_back(it.id());
    return out;
}

}  // namespace

// The address rule: PID, table id and original network id; the transport stream id is the
// hub's choice of table, not tested here.
TEST(SDT, AcceptsOnlyItsOwnSections) {
    // The last argument picks the table id: true gives 0x42, false gives 0x46.
    SDT sdt(SDT_PID, 4, 0x20FA, true);
    EXPECT_EQ(0x42u, sdt.address().tid());
    EXPECT_EQ(4u, sdt.transportStreamId());
    EXPECT_EQ(0x20FAu, sdt.originalNetworkId());
    Bytes good = sdtSection(4, 0x20FA, {{1025, {}}});
    testsection::Header next;
    next.tid = 0x42;
    next.tidxt = 4;
    next.current = false;
    // Turning current back on in the copy leaves the syntax flag as the only difference from a
    // normal section, so the refusal can't come from the current/next rule.
    testsection::Header shortForm = next;
    shortForm.current = true;
    shortForm.syntax = false;
    struct Case {
        const char* what;
        Bytes bytes;
        unsigned pid;
        bool accepted;
    } cases[] = {
        {"next section", testsection::make(next, testsection::sdtBody(0x20FA, {})), SDT_PID, false},
        {"short syntax", testsection::make(shortForm, testsection::sdtBody(0x20FA, {})), SDT_PID, false},
        {"other PID", good, 0x12, false},
        {"BAT table id", sdtSection(4, 0x20FA, {}, 0, 0, 0x4A), SDT_PID, false},
        {"SDT other", sdtSection(4, 0x20FA, {}, 0, 0, 0x46), SDT_PID, false},
        {"other network", sdtSection(4, 0x20FB, {}), SDT_PID, false},
        {"other transport stream", sdtSection(5, 0x20FA, {}), SDT_PID, true},
    };
    for (const Case& c : cases) {
        // A new table for each case keeps a section accepted earlier from influencing the next
        // answer.
        SDT fresh(SDT_PID, 4, 0x20FA, true);
        EXPECT_EQ(c.accepted, insert(fresh, c.bytes, c.pid)) << c.what;
    }
    EXPECT_TRUE(insert(sdt, good));
    SDT other(SDT_PID, 1, 0x20FA, false);
    EXPECT_EQ(0x46u, other.address().tid());
    EXPECT_TRUE(insert(other, sdtSection(1, 0x20FA, {{257, {}}}, 0, 0, 0x46)));
    EXPECT_EQ(0x20FAu, SDT::originalNetworkId(RawSection(SDT_PID, good.data(), static_cast<unsigned>(good.size()))));
}

TEST(SDT, ServiceFieldsAndRunningStatus) {
    SDT sdt(SDT_PID, 4, 1, true);
    Service a{1, serviceDescriptor(0x19, "Multi4", "M6")};
    a.runningStatus = 7;
    a.scrambled = true;
    a.eitPresentFollowing = false;
    // This service keeps the builder's defaults, not scrambled and EIT present/following set, so
    // the two services together read each flag as both 0 and 1.
    Service b{2, {}};
    b.runningStatus = 5;
    ASSERT_TRUE(insert(sdt, sdtSection(4, 1, {a, b})));
    SDTSubtableConstIterator it = sdt.begin();
    EXPECT_EQ(1u, it.id());
    EXPECT_EQ(6u, it.runningStatus());  // the reserved 7 reads as 6
    EXPECT_EQ(1u, it.hasScrambledComponents());
    EXPECT_EQ(0u, it.EITPresentFollowingStatus());
    ServiceDescriptor service(it.findDescriptor(ServiceDescriptor::TAG));
    EXPECT_EQ(0x19u, service.type());
    EXPECT_EQ("Multi4", service.provider());
    EXPECT_EQ("M6", service.name());
    EXPECT_EQ(0x19u, ServiceAccessor::type(it.descriptorList()));
    unsigned n = 0;
    const unsigned char* loop = it.getDescriptors(n);
    EXPECT_EQ(a.descriptors.size(), n);
    EXPECT_EQ(0x48, loop[0]);
    ++it;
    EXPECT_EQ(2u, it.id());
    EXPECT_EQ(5u, sdt.runningStatus(it));
    EXPECT_EQ(0u, it.hasScrambledComponents());
    EXPECT_EQ(1u, it.EITPresentFollowingStatus());
    EXPECT_EQ(0u, it.findDescriptor(ServiceDescriptor::TAG).length());
    EXPECT_EQ(0u, ServiceAccessor::type(it.descriptorList()));
    EXPECT_EQ("", ServiceAccessor::name(it.descriptorList()));
    ++it;
    EXPECT_TRUE(it == sdt.end());
}

// Lookups by tag, count, extension and private data specifier scope.
TEST(SDT, DescriptorLookups) {
    SDT sdt(SDT_PID, 4, 1, true);
    // Three 0x89 descriptors carry 0, 1 and 2 as payload, and the specifier 0x233A stands after
    // the first. Plain lookups therefore count 0, 1, 2, while lookups under 0x233A start at
    // payload 1. The extension descriptor in between doesn't end that scope.
    Bytes loop = serviceDescriptor(1, "", "One") + descriptor(0x89, {0x00}) + testsection::specifier(0x233A) +
                 descriptor(0x89, {0x01}) + testsection::extension(0x09, testsection::text("GBR")) + descriptor(0x89, {0x02});
    ASSERT_TRUE(insert(sdt, sdtSection(4, 1, {{7, loop}})));
    SDTSubtableConstIterator it = sdt.find(7);
    ASSERT_TRUE(it != sdt.end());
    // body() starts at the tag, so index 2 is the first payload byte after tag and length.
    EXPECT_EQ(0x00, it.descriptor(0x89, 0).body()[2]);
    EXPECT_EQ(0x02, it.descriptor(0x89, 2).body()[2]);
    EXPECT_EQ(0u, it.descriptor(0x89, 3).length());
    EXPECT_EQ(0x01, it.privateDescriptor(0x89, 0x233A, 0).body()[2]);
    EXPECT_EQ(0x02, it.privateDescriptor(0x89, 0x233A, 1).body()[2]);
    EXPECT_EQ(0u, it.privateDescriptor(0x89, 0x28, 0).length());
    // Six bytes: tag, length, extension tag and the three letters.
    EXPECT_EQ(6u, it.extendedDescriptor(0x7F, 0x09, 0).length());
    EXPECT_EQ(0u, it.extendedDescriptor(0x7F, 0x0A, 0).length());
    // A malformed loop answers nothing at all.
    Bytes broken = serviceDescriptor(1, "", "One");
    // The length grows from 6 to 8, so the descriptor claims ten bytes in a loop of nine, the
    // extra zero included.
    broken[1] += 2;  // one byte more than the loop holds
    SDT bad(SDT_PID, 4, 1, true);
    ASSERT_TRUE(insert(bad, sdtSection(4, 1, {{7, broken + Bytes{0x00}}})));
    EXPECT_EQ(0u, bad.begin().findDescriptor(0x48).length());
    EXPECT_EQ(0u, ServiceAccessor::type(bad.begin().descriptorList()));
}

// Services across sections in section order, empty sections skipped, first match wins.
TEST(SDT, SectionsInOrderAndFind) {
    SDT sdt(SDT_PID, 4, 1, true);
    EXPECT_TRUE(sdt.begin() == sdt.end());
    EXPECT_TRUE(sdt.find(1) == sdt.end());
    // Sections arrive as 2, 1, 0, so the expected order can only come from their section numbers.
    ASSERT_TRUE(insert(sdt, sdtSection(4, 1, {{30, {}}, {1, serviceDescriptor(2, "", "late")}}, 2, 2)));
    ASSERT_TRUE(insert(sdt, sdtSection(4, 1, {}, 1, 2)));  // an empty loop: section_length 12 + 3
    ASSERT_TRUE(insert(sdt, sdtSection(4, 1, {{10, {}}, {1, serviceDescriptor(1, "", "early")}}, 0, 2)));
    EXPECT_TRUE(sdt.isComplete());
    EXPECT_EQ((std::vector<unsigned>{10, 1, 30, 1}), ids(sdt));
    EXPECT_EQ("early", ServiceDescriptor(sdt.find(1).findDescriptor(0x48)).name());
    EXPECT_TRUE(sdt.find(99) == sdt.end());
}

// Length fields that lie: an entry is cut at the CRC, a short remainder is one last entry.
TEST(SDT, EntriesCutAtTheLoopEnd) {
    SDT sdt(SDT_PID, 4, 1, true);
    Bytes body = testsection::sdtBody(1, {{1, serviceDescriptor(1, "", "A")}});
    // Bytes 0 to 2 hold the network id and a reserved byte, 3 to 5 the service id and EIT flags.
    // The low four bits of byte 6 are the top of the loop length.
    body[6] = 0x8F;  // descriptors_loop_length 0xF00: past the CRC
    body[7] = 0x00;
    testsection::Header h;
    h.tid = 0x42;
    h.tidxt = 4;
    Bytes s = testsection::make(h, body);
    ASSERT_TRUE(insert(sdt, s));
    SDTSubtableConstIterator it = sdt.begin();
    EXPECT_EQ(1u, it.id());
    // Four bytes are the CRC and eleven the section header plus network id and reserved byte. Here
    // 26 - 4 - 11 leaves 11: five fixed entry bytes and a six-byte descriptor.
    EXPECT_EQ(s.size() - 4 - 11, it.length());
    // The loop is cut to the bytes there, which the service descriptor tiles.
    EXPECT_EQ("A", ServiceDescriptor(it.findDescriptor(0x48)).name());
    ++it;
    EXPECT_TRUE(it == sdt.end());

    SDT fragment(SDT_PID, 4, 1, true);
    // The three extra bytes hold service id 9 and the EIT flags, but end before the running status
    // and loop length.
    Bytes tail = testsection::sdtBody(1, {{1, {}}}) + Bytes{0x00, 0x09, 0xFD};
    ASSERT_TRUE(insert(fragment, testsection::make(h, tail)));
    EXPECT_EQ((std::vector<unsigned>{1, 9}), ids(fragment));
    SDTSubtableConstIterator last = fragment.begin();
    ++last;
    EXPECT_EQ(3u, last.length());
    EXPECT_FALSE(last.descriptorList().isValid());
    EXPECT_EQ(0u, last.runningStatus());
}
