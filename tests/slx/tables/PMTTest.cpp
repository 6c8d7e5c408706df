#include "slx/descriptors/DataBroadcastIdDescriptor.h"
#include "slx/core/Iso13818.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace pmttest {

using testsection::Stream;

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes pmtSection(unsigned programme, unsigned pcrPid, const Bytes& programmeDescriptors, const std::vector<Stream>& streams,
                 bool current = true) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = programme;
    h.current = current;
    return testsection::make(h, testsection::pmtBody(pcrPid, programmeDescriptors, streams));
}

// A PMT of one section for the tests below.
struct Table {
    Table(const Bytes& section, unsigned programme = 7) : bytes(section), pmt(0x100, programme) {
        inserted = pmt.insert(RawSection(0x100, bytes.data(), static_cast<unsigned>(bytes.size())));
    }
    Bytes bytes;
    PMT pmt;
    bool inserted;
};

}  // namespace

TEST(PMT, EmptyAndInvalid) {
    PMT empty(0x100, 7);
    EXPECT_EQ(8192u, empty.pcrPid());
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_EQ(0u, empty.caSystemDescriptor(0).length());
    EXPECT_EQ(0u, empty.relatedContentDescriptor().length());
    Table next(pmtSection(7, 0x101, {}, {}, false));
    EXPECT_FALSE(next.inserted);
    Table other(pmtSection(8, 0x101, {}, {}));
    EXPECT_FALSE(other.inserted);
    Table pcr(pmtSection(7, 0x1FFF, {}, {}));
    ASSERT_TRUE(pcr.inserted);
    EXPECT_EQ(8191u, pcr.pmt.pcrPid());
    EXPECT_TRUE(pcr.pmt.begin() == pcr.pmt.end());
    // The PID is not part of a PMT's address.
    PMT anyPid(0x555, 7);
    EXPECT_TRUE(anyPid.insert(RawSection(0x100, pcr.bytes.data(), static_cast<unsigned>(pcr.bytes.size()))));
}

TEST(PMT, StreamsAndTheirDescriptors) {
    Table t(pmtSection(7, 0x101, {0x0E, 0x03, 0xC0, 0x00, 0x00},
                       {{0x02, 0x101, {0x52, 0x01, 0x05}},
                        {0x06, 0x102, {0x0A, 0x04, 'E', 'N', 'G', 0x03, 0x6A, 0x02, 0x40, 0x08, 0x0A, 0x04, 'c', 'y', 'm', 0x00}},
                        {0x06, 0x103, {0x46, 0x05, 'e', 'n', 'g', 0x08, 0x88}},
                        {0x1B, 0x104, {}},
                        {0x06, 0x105, {0x56, 0x05, 'e', 'n', 'g', 0x09, 0x00, 0x56, 0x05, 'c', 'y', 'm', 0x11, 0x01,
                                       0x7F, 0x05, 0x06, 0x85, 'g', 'l', 'a'}}}));
    ASSERT_TRUE(t.inserted);
    EXPECT_EQ(0x101u, t.pmt.pcrPid());
    EXPECT_EQ(1u, t.pmt.programmeDescriptors().length() / 5);
    std::vector<unsigned> pids;
    for (PMTSubtableConstIterator it = t.pmt.begin(); it != t.pmt.end(); ++it) pids.push_back(it.pid());
    EXPECT_EQ((std::vector<unsigned>{0x101, 0x102, 0x103, 0x104, 0x105}), pids);

    PMTSubtableConstIterator it = t.pmt.begin();
    EXPECT_EQ(0x02u, it.streamType());
    EXPECT_EQ(5u, it.componentTag(0));
    EXPECT_EQ(511u, it.componentTag(1));
    ++it;
    EXPECT_EQ(511u, it.componentTag(0));
    EXPECT_STREQ("eng", it.languageDescriptor().langCode(0).charArray());
    EXPECT_EQ(ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY, it.languageDescriptor().audioType(0));
    EXPECT_STREQ("wel", it.languageDescriptor2().langCode(0).charArray());
    unsigned char bsid = 0;
    EXPECT_TRUE(it.ac3Descriptor().bsid(bsid));
    EXPECT_EQ(0x08, bsid);
    EXPECT_EQ(0u, it.eac3Descriptor().length());
    ++it;
    TeletextDescriptor vbi = it.teletextDescriptor();
    EXPECT_EQ(0x46u, vbi.tag());
    EXPECT_EQ(1u, vbi.teletextType(0));
    EXPECT_EQ(8u, vbi.magazineNumber(0));
    EXPECT_EQ(0x88u, vbi.pageNumber(0));
    EXPECT_EQ(0u, it.teletextDescriptor2().length());
    ++it;
    EXPECT_EQ(0x1Bu, it.streamType());
    EXPECT_TRUE(it.descriptors().empty());
    ++it;
    EXPECT_STREQ("eng", it.teletextDescriptor().langCode(0).charArray());
    EXPECT_STREQ("wel", it.teletextDescriptor2().langCode(0).charArray());
    EXPECT_EQ(2u, it.teletextDescriptor2().teletextType(0));
    SupplementaryAudioDescriptor sa = it.supplementaryAudioDescriptor();
    EXPECT_TRUE(sa.mixType());
    EXPECT_EQ(1u, sa.editorialClassification());
    EXPECT_TRUE(sa.langCodePresent());
    EXPECT_STREQ("gla", sa.langCode().charArray());
    ++it;
    EXPECT_TRUE(it == t.pmt.end());
}

// Programme descriptors 0x09, 0x65, 0x09: container descriptors (0x65) at or after the
// position are preferred, so the first CA descriptor is never returned.
TEST(PMT, CaWalkPrefersContainerDescriptors) {
    Table t(pmtSection(7, 0x101, {0x09, 0x04, 0x18, 0x11, 0xE1, 0x00, 0x65, 0x02, 0x01, 0x02, 0x09, 0x04, 0x05, 0x00, 0xE2, 0x00},
                       {{0x06, 0x102, {0x09, 0x04, 0x0B, 0x00, 0xE3, 0x00}}}));
    ASSERT_TRUE(t.inserted);
    EXPECT_EQ(0x65u, t.pmt.caSystemDescriptor(0).tag());
    Descriptor second = t.pmt.caSystemDescriptor(1);
    EXPECT_EQ(0x09u, second.tag());
    EXPECT_EQ(0x05, second.body()[2]);
    EXPECT_EQ(0u, t.pmt.caSystemDescriptor(2).length());
    EXPECT_EQ(0x0B, t.pmt.begin().caSystemDescriptor(0).body()[2]);
    EXPECT_EQ(0u, t.pmt.begin().caSystemDescriptor(1).length());
}

// A scrambled programme (CA descriptors in both loops) has no related content stream: the CA
// descriptor is never taken for the related content descriptor.
TEST(PMT, RelatedContentIsNeverTheCaDescriptor) {
    Table scrambled(pmtSection(7, 0x101, {0x09, 0x04, 0x18, 0x11, 0xE1, 0x00},
                               {{0x05, 0x102, {0x09, 0x04, 0x18, 0x11, 0xE1, 0x00}}}));
    ASSERT_TRUE(scrambled.inserted);
    EXPECT_EQ(0u, scrambled.pmt.relatedContentDescriptor().length());
    EXPECT_EQ(0u, scrambled.pmt.begin().relatedContentDescriptor().length());

    Table related(pmtSection(7, 0x101, {0x09, 0x04, 0x18, 0x11, 0xE1, 0x00, 0x74, 0x00},
                             {{0x05, 0x102, {0x09, 0x04, 0x18, 0x11, 0xE1, 0x00, 0x74, 0x00}}}));
    ASSERT_TRUE(related.inserted);
    EXPECT_EQ(0x74u, related.pmt.relatedContentDescriptor().tag());
    EXPECT_EQ(0x74u, related.pmt.begin().relatedContentDescriptor().tag());
}

TEST(PMT, PrivateAndNordigDescriptors) {
    Table t(pmtSection(7, 0x101, {0xA0, 0x01, 0x02, 0x83, 0x01, 0x01, 0x5F, 0x04, 0x00, 0x00, 0x00, 0x29, 0x83, 0x01, 0x02},
                       {{0x06, 0x102, {0x5F, 0x04, 0x00, 0x00, 0x00, 0x28, 0x83, 0x01, 0x03}}}));
    ASSERT_TRUE(t.inserted);
    EXPECT_EQ(0xA0u, t.pmt.nordigContentProtectionDescriptor().tag());
    EXPECT_EQ(0x02, t.pmt.privateDescriptor(0x83, 0x29).body()[2]);
    EXPECT_EQ(0u, t.pmt.privateDescriptor(0x83, 0x28).length());
    EXPECT_EQ(0x03, t.pmt.begin().privateDescriptor(0x83, 0x28).body()[2]);
    EXPECT_EQ(0x03, t.pmt.begin().privateDescriptor(0x83, 0).body()[2]);
}

TEST(PMT, DataBroadcastIdAndSoftwareUpdate) {
    // data_broadcast_id 0x000A with two OUI entries (the first with a 2-byte selector).
    Bytes ssu = {0x66, 0x13, 0x00, 0x0A, 0x10, 0x00, 0x15, 0x0A, 0xF1, 0xFF, 0x02, 0xAA, 0xBB,
                 0x00, 0x09, 0x2D, 0xF3, 0xFF, 0x00, 0x00, 0x00};
    Table t(pmtSection(7, 0x101, {}, {{0x0B, 0x102, ssu}, {0x0B, 0x103, {0x66, 0x02, 0x01, 0x06}}, {0x0B, 0x104, {}}}));
    ASSERT_TRUE(t.inserted);
    PMTSubtableConstIterator it = t.pmt.begin();
    unsigned short id = 0;
    EXPECT_TRUE(it.dataBroadcastId(id));
    EXPECT_EQ(0x000A, id);
    unsigned char type = 0;
    long oui = 0;
    EXPECT_TRUE(it.dataBroadcastIdSsuUpdateType(0, type));
    EXPECT_EQ(1, type);
    EXPECT_TRUE(it.dataBroadcastIdSsuOui(0, oui));
    EXPECT_EQ(0x00150A, oui);
    EXPECT_TRUE(it.dataBroadcastIdSsuUpdateType(1, type));
    EXPECT_EQ(3, type);
    EXPECT_TRUE(it.dataBroadcastIdSsuOui(1, oui));
    EXPECT_EQ(0x00092D, oui);
    type = 0x55;
    EXPECT_FALSE(it.dataBroadcastIdSsuUpdateType(2, type));
    EXPECT_EQ(0x55, type);
    ++it;
    EXPECT_TRUE(it.dataBroadcastId(id));
    EXPECT_EQ(0x0106, id);
    EXPECT_FALSE(it.dataBroadcastIdSsuOui(0, oui));  // not a software update id
    ++it;
    id = 0x1234;
    EXPECT_FALSE(it.dataBroadcastId(id));
    EXPECT_EQ(0x1234, id);
    EXPECT_FALSE(it.dataBroadcastIdSsuUpdateType(0, type));
}

// An OUI_data_length that claims more than the descriptor holds: the walk stops at the
// descriptor's end and never reads the bytes after it.
TEST(PMT, SoftwareUpdateWalkStaysInsideTheDescriptor) {
    // One whole entry, then OUI_data_length says 0xF0 bytes; the next stream's bytes follow.
    Bytes ssu = {0x66, 0x0A, 0x00, 0x0A, 0xF0, 0x00, 0x15, 0x0A, 0xF2, 0xFF, 0x00, 0x00};
    Table t(pmtSection(7, 0x101, {}, {{0x0B, 0x102, ssu}, {0x0B, 0x103, {0x66, 0x06, 0x00, 0x0A, 0x12, 0x34, 0x56, 0x05}}}));
    ASSERT_TRUE(t.inserted);
    PMTSubtableConstIterator it = t.pmt.begin();
    unsigned char type = 0;
    long oui = 0;
    EXPECT_TRUE(it.dataBroadcastIdSsuUpdateType(0, type));
    EXPECT_EQ(2, type);
    EXPECT_FALSE(it.dataBroadcastIdSsuOui(1, oui));
    // Taken alone, a view over a short buffer reads no byte past the descriptor either.
    Bytes exact = {0x66, 0x05, 0x00, 0x0A, 0xFF, 0x00, 0x15};
    DataBroadcastIdDescriptor d{Descriptor(exact.data())};
    EXPECT_FALSE(d.ssuUpdateType(0, type));
    EXPECT_FALSE(d.ssuOui(0, oui));
}

// Loops whose lengths lie: a stream's ES_info_length running into the CRC, a programme loop
// longer than the section, a fragment too short for a stream entry.
TEST(PMT, LyingLoopLengthsStayInsideTheSection) {
    Bytes body = testsection::pmtBody(0x101, {}, {{0x02, 0x102, {0x52, 0x01, 0x07}}});
    body[body.size() - 4] = 0xF0 | 0x0F;  // ES_info_length of the stream: 0xF03
    body.push_back(0x03);                // a trailing fragment of one byte
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 7;
    Table t(testsection::make(h, body));
    ASSERT_TRUE(t.inserted);
    unsigned streams = 0;
    for (PMTSubtableConstIterator it = t.pmt.begin(); it != t.pmt.end(); ++it) {
        ++streams;
        EXPECT_EQ(0x102u, it.pid());
        EXPECT_LE(it.body() + it.length(), t.pmt.getSection(0)->body() + t.pmt.getSection(0)->length() - 4);
        EXPECT_TRUE(it.descriptors().empty());  // the cut loop no longer tiles
        EXPECT_EQ(511u, it.componentTag(0));
    }
    EXPECT_EQ(1u, streams);

    Bytes lying = testsection::pmtBody(0x101, {0x52, 0x01, 0x07}, {});
    lying[2] = 0xFF;  // program_info_length 0xFFF
    lying[3] = 0xFF;
    Table u(testsection::make(h, lying));
    ASSERT_TRUE(u.inserted);
    EXPECT_EQ(1u, u.pmt.programmeDescriptors().length() / 3);  // cut to the section, still tiles
    EXPECT_TRUE(u.pmt.begin() == u.pmt.end());
}

TEST(Iso13818, StreamTypeMaps) {
    struct Video {
        unsigned type, expected;
    } video[] = {{0x00, 2}, {0x01, 1}, {0x02, 2}, {0x10, 2}, {0x1A, 2}, {0x1B, 3}, {0x1C, 2}, {0x24, 4}, {0xFF, 2}};
    for (const Video& v : video) EXPECT_EQ(v.expected, mapISOVideoStreamTypeToZAZ(static_cast<ISO13818_1_StreamTypes>(v.type))) << v.type;
    struct Audio {
        unsigned type;
        bool ac3, eac3;
        unsigned expected;
    } audio[] = {{0x06, true, true, 2}, {0x06, false, true, 2}, {0x06, true, false, 1}, {0x06, false, false, 0},
                 {0x0F, true, true, 3}, {0x11, false, false, 4}, {0x03, true, true, 0}, {0x81, true, false, 0}};
    for (const Audio& a : audio) {
        EXPECT_EQ(a.expected, mapISOAudioStreamTypeToSolvane(static_cast<ISO13818_1_StreamTypes>(a.type), a.ac3, a.eac3)) << a.type;
    }
}

TEST(ISO639LanguageDescriptor, EntriesAndAudioTypes) {
    Bytes none = {0x0A, 0x00};
    EXPECT_EQ(0u, ISO639LanguageDescriptor(Descriptor(none.data())).numberOfLanguages());
    Bytes two = {0x0A, 0x08, 'd', 'e', 'u', 0x80, 'F', 'R', 'E', 0x02};
    ISO639LanguageDescriptor d{Descriptor(two.data())};
    EXPECT_EQ(2u, d.numberOfLanguages());
    EXPECT_STREQ("ger", d.langCode(0).charArray());
    EXPECT_EQ(ISO639_AUDIO_UNDEFINED, d.audioType(0));
    EXPECT_STREQ("fre", d.langCode(1).charArray());
    EXPECT_EQ(ISO639_AUDIO_HEARING_IMPAIRED, d.audioType(1));
    // Beyond the entries nothing is read: empty code, undefined type.
    EXPECT_STREQ("", d.langCode(2).charArray());
    EXPECT_EQ(ISO639_AUDIO_UNDEFINED, d.audioType(2));
}

}  // namespace pmttest
