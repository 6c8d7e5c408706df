/*
 * Feeds hand-written descriptor bytes to the views for audio, teletext, subtitling, protection and
 * data broadcast descriptors and checks what they read back. A test lays out tag, length and body
 * in a byte vector, wraps its address in a Descriptor and builds the specific view on top.
 * Optional one-byte fields go through a small helper that turns a refused read into -1. The last
 * test needs no descriptor bytes and checks the rules of the AAC and AC-3 type classes alone.
 */
#include "slx/descriptors/AACDescriptor.h"
#include "slx/core/AACType.h"
#include "slx/core/AC3ComponentType.h"
#include "slx/descriptors/AC3Descriptor.h"
#include "slx/descriptors/CAIdentifierDescriptor.h"
#include "slx/descriptors/ContentProtectionDescriptor.h"
#include "slx/descriptors/DataBroadcastAccessor.h"
#include "slx/descriptors/DataBroadcastDescriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/EAC3Descriptor.h"
#include "slx/descriptors/FTAContentManagementDescriptor.h"
#include "slx/descriptors/NordigContentProtectionDescriptor.h"
#include "slx/descriptors/StreamIdentifierDescriptor.h"
#include "slx/descriptors/SubtitlingDescriptor.h"
#include "slx/descriptors/SupplementaryAudioDescriptor.h"
#include "slx/descriptors/TeletextDescriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A Descriptor gets only data(), not the vector's size, so the second byte must state the body
// length the test means. Keep the vector alive while a view over it is read.
typedef std::vector<unsigned char> Bytes;

// The optional byte of a flag, or -1 when the accessor answers false.
template <typename View, typename Accessor>
int field(const View& v, Accessor accessor) {
    // The int result keeps -1 apart from the byte values 0 to 255, so a field holding 0xFF does
    // not look absent.
    unsigned char value = 0;
    return (v.*accessor)(value) ? value : -1;
}
}  // namespace

TEST(AC3Descriptor, OptionalFieldsFollowTheFlags) {
    Bytes all = {0x6A, 0x05, 0xF0, 0x11, 0x22, 0x33, 0x44};
    AC3Descriptor a{Descriptor(all.data())};
    EXPECT_EQ(0x11, field(a, &AC3Descriptor::ac3Type));
    EXPECT_EQ(0x22, field(a, &AC3Descriptor::bsid));
    EXPECT_EQ(0x33, field(a, &AC3Descriptor::mainid));
    EXPECT_EQ(0x44, field(a, &AC3Descriptor::asvc));
    // With only 0x40 set, bsid is the first byte after the flags, not the second: a field's offset
    // depends on the flags before it.
    Bytes bsidOnly = {0x6A, 0x02, 0x40, 0x22};
    AC3Descriptor b{Descriptor(bsidOnly.data())};
    EXPECT_EQ(0x22, field(b, &AC3Descriptor::bsid));
    EXPECT_EQ(-1, field(b, &AC3Descriptor::ac3Type));
    // Flags that promise bytes the descriptor does not hold: nothing past its end is read.
    Bytes lying = {0x6A, 0x02, 0xF0, 0x11, 0x99};
    // The length of 2 covers the flags and 0x11. 0x99 is in the vector but outside the descriptor,
    // so bsid must answer false.
    AC3Descriptor c{Descriptor(lying.data())};
    EXPECT_EQ(0x11, field(c, &AC3Descriptor::ac3Type));
    EXPECT_EQ(-1, field(c, &AC3Descriptor::bsid));
    EXPECT_EQ(-1, field(c, &AC3Descriptor::asvc));
}

TEST(EAC3Descriptor, MixInfoCarriesNoByte) {
    // 0x8C is 0x80 for the type, 0x08 for the mix info and 0x04 for substream1. If mix info took a
    // byte, it would use up 0x55 and substream1 would be missing.
    Bytes d = {0x7A, 0x03, 0x8C, 0x44, 0x55};
    EAC3Descriptor e{Descriptor(d.data())};
    EXPECT_TRUE(e.mixInfoExists());
    EXPECT_EQ(0x44, field(e, &EAC3Descriptor::ac3Type));
    EXPECT_EQ(0x55, field(e, &EAC3Descriptor::substream1));
    EXPECT_EQ(-1, field(e, &EAC3Descriptor::substream2));
    Bytes subs = {0x7A, 0x04, 0x07, 0x01, 0x02, 0x03};
    EAC3Descriptor s{Descriptor(subs.data())};
    EXPECT_FALSE(s.mixInfoExists());
    EXPECT_EQ(0x01, field(s, &EAC3Descriptor::substream1));
    EXPECT_EQ(0x02, field(s, &EAC3Descriptor::substream2));
    EXPECT_EQ(0x03, field(s, &EAC3Descriptor::substream3));
}

TEST(AACDescriptor, ProfileAndType) {
    Bytes typed = {0x7C, 0x03, 0x58, 0x80, 0x43};
    AACDescriptor a{Descriptor(typed.data())};
    EXPECT_EQ(0x58u, a.getProfileAndLevel());
    EXPECT_EQ(0x43, field(a, &AACDescriptor::aacType));
    Bytes untyped = {0x7C, 0x02, 0x51, 0x00};
    EXPECT_EQ(-1, field(AACDescriptor{Descriptor(untyped.data())}, &AACDescriptor::aacType));
    // 0x80 promises a type, but the length of 2 ends the body at the flags, before 0x43.
    Bytes cut = {0x7C, 0x02, 0x51, 0x80, 0x43};
    EXPECT_EQ(-1, field(AACDescriptor{Descriptor(cut.data())}, &AACDescriptor::aacType));
}

TEST(TeletextAndSubtitling, Entries) {
    // Entries are five bytes: language, a byte with the type in its top five bits and the magazine
    // in its low three, and the page. 0x08 gives type 1 and magazine 0, which reads as 8; 0x37
    // gives type 6 and magazine 7.
    Bytes t = {0x56, 0x0A, 'e', 'n', 'g', 0x08, 0x00, 'G', 'E', 'R', 0x37, 0x99};
    TeletextDescriptor tt{Descriptor(t.data())};
    EXPECT_EQ(2u, tt.numberOfLanguages());
    EXPECT_EQ(1u, tt.teletextType(0));
    EXPECT_EQ(8u, tt.magazineNumber(0));
    EXPECT_EQ(0u, tt.teletextType(1));  // type 6 is none of 1 to 5
    EXPECT_EQ(7u, tt.magazineNumber(1));
    EXPECT_EQ(0x99u, tt.pageNumber(1));
    EXPECT_STREQ("ger", tt.langCode(1).charArray());
    EXPECT_EQ(0u, tt.pageNumber(2));
    Bytes s = {0x59, 0x08, 'e', 'n', 'g', 0x10, 0x00, 0x01, 0x00, 0x02};
    SubtitlingDescriptor st{Descriptor(s.data())};
    EXPECT_EQ(1u, st.numberOfLanguages());
    EXPECT_EQ(0x10u, st.subtitlingType(0));
    EXPECT_EQ(1u, st.compositionPageId(0));
    EXPECT_EQ(2u, st.ancillaryPageId(0));
    EXPECT_EQ(0u, st.compositionPageId(1));
}

TEST(SmallDescriptors, FieldsAndNullViews) {
    // An empty body does not read like a zero byte here: both doNot answers are true, while the
    // clear bits in 0x04 below make them false.
    Bytes fta2 = {0x7E, 0x00};
    FTAContentManagementDescriptor f2{Descriptor(fta2.data())};
    EXPECT_TRUE(f2.doNotScramble());
    EXPECT_FALSE(f2.controlRemoteAccessOverInternet());
    EXPECT_TRUE(f2.doNotApplyRevocation());
    Bytes fta3 = {0x7E, 0x01, 0x04};
    FTAContentManagementDescriptor f3{Descriptor(fta3.data())};
    EXPECT_FALSE(f3.doNotScramble());
    EXPECT_TRUE(f3.controlRemoteAccessOverInternet());
    EXPECT_FALSE(f3.doNotApplyRevocation());

    // 0x5C is 0101 1100: the top bit is the mix type and the next five, 10111, are 0x17. The raw
    // getter returns that value, the other maps it to 4.
    Bytes sa = {0x7F, 0x02, 0x06, 0x5C};
    SupplementaryAudioDescriptor s{Descriptor(sa.data())};
    EXPECT_EQ(0x17u, s.rawEditorialClassification());
    EXPECT_EQ(4u, s.editorialClassification());
    EXPECT_FALSE(s.mixType());
    EXPECT_STREQ("", s.langCode().charArray());  // no code bytes in the descriptor

    Bytes ca = {0x53, 0x04, 0x18, 0x11, 0x09, 0x63};
    CAIdentifierDescriptor c{Descriptor(ca.data())};
    EXPECT_EQ(2u, c.numberOfSystemIds());
    EXPECT_EQ(0x1811u, c.systemId(0));
    EXPECT_EQ(0x0963u, c.systemId(1));
    EXPECT_EQ(0u, c.systemId(2));

    Bytes cp = {0xB9, 0x01, 0xC0};
    EXPECT_TRUE(ContentProtectionDescriptor{Descriptor(cp.data())}.macrovisionFlag());
    EXPECT_EQ(2u, ContentProtectionDescriptor{Descriptor(cp.data())}.cgmsaBits());
    Bytes nordig = {0xA0, 0x01, 0x03};
    EXPECT_EQ(3u, NordigContentProtectionDescriptor{Descriptor(nordig.data())}.contentProtectionLevel());
    Bytes si = {0x52, 0x01, 0x42};
    EXPECT_EQ(0x42u, StreamIdentifierDescriptor{Descriptor(si.data())}.componentTag());
    // The null view reads as zero everywhere.
    Descriptor none;
    EXPECT_EQ(0u, StreamIdentifierDescriptor(none).componentTag());
    EXPECT_EQ(0u, TeletextDescriptor(none).numberOfLanguages());
    EXPECT_EQ(0u, CAIdentifierDescriptor(none).numberOfSystemIds());
    EXPECT_EQ(-1, field(AC3Descriptor(none), &AC3Descriptor::bsid));
}

TEST(DataBroadcastAccessor, FindsTheId) {
    // Both descriptors have the same tag, so the query must look past the first, whose id is
    // 0x0005, to find 0x0106.
    Bytes loop = {0x64, 0x02, 0x00, 0x05, 0x64, 0x02, 0x01, 0x06};
    DescriptorList list(loop.data(), loop.data() + loop.size(), false);
    EXPECT_TRUE(DataBroadcastAccessor::queryDataBroadcastId(list, 0x0106));
    EXPECT_TRUE(DataBroadcastAccessor::queryDataBroadcastId(list, 0x0005));
    EXPECT_FALSE(DataBroadcastAccessor::queryDataBroadcastId(list, 0x000A));
    EXPECT_EQ(0x0106u, DataBroadcastDescriptor(list.descriptorAt(list.find(0x64, 1u))).id());
}

TEST(AudioComponentTypes, Rules) {
    AACType standard;
    EXPECT_TRUE(standard.isValid());
    EXPECT_EQ(0x0F, standard.profileAndLevel());
    EXPECT_EQ(1u, AACType(0x13).numberOfChannels());
    struct Case {
        unsigned char type;
        unsigned channels;
    } cases[] = {{0x00, 0}, {0x01, 0}, {0x11, 0}, {0x02, 1}, {0x43, 1}, {0x53, 1}, {0x04, 2}, {0x05, 2}, {0x15, 2}, {0x47, 1}};
    // The count is not the low nibble of the type: 0x02 gives 1 and 0x05 gives 2.
    for (const Case& c : cases) EXPECT_EQ(c.channels, AACType(c.type).numberOfChannels()) << int(c.type);
    AACType he(0x80);
    // 0x57 and 0x64 lie just outside the range and guard both of its ends.
    for (unsigned p : {0x57u, 0x58u, 0x5Bu, 0x60u, 0x63u, 0x64u}) {
        he.setProfileAndLevel(static_cast<unsigned char>(p));
        EXPECT_EQ(p >= 0x58 && p <= 0x63, he.isHighEfficiencyAAC()) << p;
    }
    he.setProfileAndLevel(0x60);
    EXPECT_TRUE(he.isHighEfficiencyAACLevel2());
    he.setProfileAndLevel(0x5B);
    EXPECT_TRUE(he.isHighEfficiencyAACLevel5());
    EXPECT_FALSE(AACType(0x05).isValid());

    AC3ComponentType ac3;
    EXPECT_TRUE(ac3.isValid());
    EXPECT_EQ(5u, AC3ComponentType(0x07).numberOfChannels());
    EXPECT_EQ(2u, AC3ComponentType(0x02).numberOfChannels());
    // The service type is bits 3 to 6: 0x78 >> 3 is 15, and 0x90 >> 3 is 18, which becomes 2 once
    // the top bit is left out.
    EXPECT_EQ(15u, AC3ComponentType(0x78).serviceType());
    EXPECT_EQ(7u, AC3ComponentType(0x38).serviceType());
    EXPECT_EQ(2u, AC3ComponentType(0x90).serviceType());
}
