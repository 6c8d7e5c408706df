// Section headers, IORs, object keys and the download messages (DSI, DII, DDB, compatibility
// descriptor), from hand-made messages.
#include "DsmccTestCarousel.h"

#include "dsmcc_src/AnyCompatibilityHost.h"
#include "dsmcc_src/Basic_Section.h"
#include "dsmcc_src/CompatabilityDescriptor.h"
#include "dsmcc_src/DownloadInfoIndicationUK.h"
#include "dsmcc_src/DownloadServerInitiate.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "dsmcc_src/IOR.h"
#include "dsmcc_src/PSI_Section_Header.h"

#include <gtest/gtest.h>

namespace formatstest {

using dsmcctest::Bytes;
using dsmcctest::Writer;

// A Lite Options profile IOR naming a service by a service location of OUI oui.
Bytes liteIor(unsigned oui) {
    Writer location;
    location.u8(20).u8(0).u8(0).u32(7).u8(1).u24(oui).u16(0x1044).u16(0x233A).u16(0x1100);
    for (int i = 0; i < 8; ++i) location.u8(0);
    Writer profile;
    profile.u8(0).u8(1).u32(0x49534F46).u8(unsigned(location.size())).bytes(location.get());
    Writer w;
    w.u32(4).text("fil").u8(0).u32(1).u32(0x49534F05).u32(unsigned(profile.size())).bytes(profile.get());
    return w.get();
}

TEST(DsmccObjectKey, IsBuiltFirstByteLeastSignificant) {
    const unsigned char bytes[] = {0x01, 0x02, 0x03};
    ObjectKey a(3, bytes);
    ObjectKey b;
    b.setObjectKey(3, bytes);
    EXPECT_EQ(0x030201u, a.value());
    EXPECT_EQ(3u, a.length());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == ObjectKey::InvalidKey());
}

struct IorCase {
    const char* what;
    Bytes bytes;
    bool accepted;
    int detail;
};

TEST(DsmccIor, ChecksEachProfileFieldWithItsDetailCode) {
    Bytes good = dsmcctest::ior(1, 5, {1, 2}, 0x65, 2000000);
    Bytes longKey = dsmcctest::ior(1, 5, {1, 2, 3, 4, 5}, 0x65);
    Bytes otherUse = good;
    // The tap use of the connection binder follows the key: 4 type + 4 "fil\0" + 4 count + 4 tag +
    // 4 length + 1 order + 1 count + 4 tag + 1 length + 4 carousel + 2 module + 2 version + 1 key
    // length + 2 key + 4 tag + 1 length + 1 taps + 2 id.
    otherUse[4 + 4 + 4 + 4 + 4 + 1 + 1 + 4 + 1 + 4 + 2 + 2 + 1 + 2 + 4 + 1 + 1 + 2 + 1] = 0x17;
    Writer three;
    three.bytes(good);
    // taggedProfiles_count 3, and two more profiles after the first.
    Bytes threeProfiles = three.get();
    threeProfiles[11] = 3;
    Writer extra;
    extra.u32(0x49534F05).u32(2).u8(0).u8(0).u32(0x12345678).u32(0);
    threeProfiles.insert(threeProfiles.end(), extra.get().begin(), extra.get().end());
    Bytes cut(good.begin(), good.end() - 1);

    const IorCase cases[] = {
        {"BIOP profile", good, true, -1},
        {"object key of 5 bytes", longKey, false, 6},
        {"tap of another use", otherUse, false, 7},
        {"Lite Options of the DVB OUI", liteIor(0x00015A), true, -1},
        {"Lite Options of another OUI", liteIor(0x00015B), false, 4},
        {"three profiles", threeProfiles, true, -1},
        {"cut short: the profile passes the end", cut, false, 1},
    };
    for (const IorCase& c : cases) {
        IOR ior;
        EXPECT_EQ(c.accepted, ior.LoadsFromStream(c.bytes.data(), unsigned(c.bytes.size()))) << c.what;
        EXPECT_EQ(c.detail, ior.rejectionDetail()) << c.what;
    }
    IOR ior;
    ASSERT_TRUE(ior.LoadsFromStream(good.data(), unsigned(good.size())));
    EXPECT_EQ(5u, ior.GetModuleId());
    EXPECT_EQ(0x65u, ior.GetAssociationTag());
    EXPECT_EQ(2000u, ior.GetTimeoutMs());
    EXPECT_EQ(good.size(), ior.GetPayloadStart());
    ASSERT_TRUE(ior.LoadsFromStream(threeProfiles.data(), unsigned(threeProfiles.size())));
    EXPECT_EQ(threeProfiles.size(), ior.GetPayloadStart());
    // Cut at any byte, in a buffer of exactly that size, neither IOR reads past its end nor loads:
    // the profiles stepped over after the first count too.
    for (const Bytes* whole : {&good, &threeProfiles}) {
        EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(*whole, [](const unsigned char* bytes, unsigned length) {
                      IOR parser;
                      return parser.LoadsFromStream(bytes, length);
                  })) << whole->size();
    }
    Bytes lite = liteIor(0x00015A);
    ASSERT_TRUE(ior.LoadsFromStream(lite.data(), unsigned(lite.size())));
    DIRU_DVBService service;
    ASSERT_TRUE(ior.getDvbService(service));
    EXPECT_EQ(-1, service.networkId);
    EXPECT_EQ(0x233A, service.originalNetworkId);
    EXPECT_EQ(0x1044, service.transportStreamId);
    EXPECT_EQ(0x1100, service.serviceId);
}

TEST(DsmccSectionHeaders, ASectionWithoutTheSyntaxIndicatorDoesNotLoad) {
    Bytes s = dsmcctest::section(0x1006, 0x80000002, dsmcctest::dsiBody(dsmcctest::ior(1, 5, {1}, 0x65)));
    PSI_Section_Header header;
    ASSERT_TRUE(header.LoadsFromStream(s.data(), unsigned(s.size())));
    EXPECT_EQ(0x3Bu, header.GetTableId());
    s[1] &= 0x7F;
    EXPECT_FALSE(header.LoadsFromStream(s.data(), unsigned(s.size())));
    EXPECT_EQ(0u, header.GetTableId());
    EXPECT_EQ(0u, header.GetSectionLength());
    EXPECT_EQ(0u, header.GetPayloadLength());
}

// The section CRC-32 is checked before anything of the message is used.
TEST(DsmccSectionHeaders, ASectionFailingItsCrcIsDropped) {
    Bytes s = dsmcctest::section(0x1003, 0x80000002, dsmcctest::ddbBody(1, 1, 0, Bytes(100, 0x55)));
    Basic_Section section;
    ASSERT_TRUE(section.LoadsFromStream(s.data(), unsigned(s.size())));
    EXPECT_EQ(0x1003u, section.GetMessageType());
    EXPECT_EQ(20u, section.GetPayloadStart());  // 8 + 12, no adaptation header
    Bytes damaged = s;
    damaged[40] ^= 0x01;
    EXPECT_FALSE(section.LoadsFromStream(damaged.data(), unsigned(damaged.size())));
    EXPECT_FALSE(section.CorrectChecksum());
    EXPECT_EQ(0u, section.GetMessageType());
    // Nor is a section whose buffer holds less than its section length.
    EXPECT_FALSE(section.LoadsFromStream(s.data(), unsigned(s.size()) - 1));
}

// A message whose adaptation length exceeds its message length gives no payload length below zero.
TEST(DsmccSectionHeaders, AnAdaptationLongerThanTheMessageDoesNotLoad) {
    Writer body;
    body.u8(0x11).u8(3).u16(0x1003).u32(0).u8(0xFF).u8(8).u16(4).u32(0).u32(0);
    Section_Header header;
    EXPECT_FALSE(header.LoadsFromStream(body.get().data(), unsigned(body.size())));
    EXPECT_EQ(0u, header.GetPayloadLength());
}

TEST(DsmccDsi, ChecksItsServerIdAndFindsItsUserInfo) {
    Bytes gateway = dsmcctest::ior(1, 5, {1}, 0x65);
    Bytes plain = dsmcctest::dsiBody(gateway);
    DownloadServerInitiate dsi;
    ASSERT_TRUE(dsi.LoadsFromStream(plain.data(), unsigned(plain.size())));
    const unsigned char* info = nullptr;
    unsigned infoLength = 7;
    dsi.getUserInfo(info, infoLength);
    EXPECT_EQ(nullptr, info);  // private data of exactly the IOR and 4 bytes
    EXPECT_EQ(0u, infoLength);
    EXPECT_EQ(5u, dsi.GetServiceGatewayModuleID());
    EXPECT_TRUE(dsi.CheckCarouselIdWithIorCarouselId(1));
    EXPECT_FALSE(dsi.CheckCarouselIdWithIorCarouselId(2));

    Bytes wrongServer = plain;
    wrongServer[7] = 0xFE;
    EXPECT_FALSE(dsi.LoadsFromStream(wrongServer.data(), unsigned(wrongServer.size())));

    // One download tap with a selector of 10 bytes, no contexts, 3 bytes of user info.
    Writer w;
    for (int i = 0; i < 20; ++i) w.u8(0xFF);
    Writer privateData;
    privateData.bytes(gateway).u8(1).u16(0).u16(0x16).u16(0x65).u8(10);
    for (int i = 0; i < 10; ++i) privateData.u8(i);
    privateData.u8(0).u16(3).u8(0x42).u8(1).u8(2);
    w.u16(0).u16(unsigned(privateData.size())).bytes(privateData.get()).u32(0xCAFEF00D);
    ASSERT_TRUE(dsi.LoadsFromStream(w.get().data(), unsigned(w.size())));
    dsi.getUserInfo(info, infoLength);
    EXPECT_EQ(3u, infoLength);
    EXPECT_EQ(0x42u, dsi.getUserTag());
    EXPECT_EQ(0xCAFEF00Du, dsi.GetCrcBytes());
}

struct DiiCase {
    const char* what;
    unsigned offset;  // byte of the body to change (0 for none)
    unsigned value;
    bool accepted;
};

TEST(DsmccDii, RejectsWhatObjectCarouselsDoNotUse) {
    std::vector<dsmcctest::ModuleEntry> modules = {{1, 100, 3, 0x65, false, 100, 1999}};
    // Offsets of the body: 4 blockSize (2), 6 windowSize, 7 ackPeriod, 8 tCDownloadWindow (4),
    // 12 tCDownloadScenario (4), 16 compatibility length (2); the entry at 20: 27 module info
    // length, 41 first tap id, 43 use, 47 selector length.
    const DiiCase cases[] = {
        {"as made", 0, 0, true},
        {"block size 4067", 5, 0xE3, false},
        {"window size", 6, 1, false},
        {"ack period", 7, 1, false},
        {"download window", 11, 1, false},
        {"download scenario 1", 15, 1, false},
        {"compatibility descriptor", 17, 2, false},
        {"module info length 0", 27, 0, false},
        {"module info length 255", 27, 255, false},
        {"first tap of another use", 44, 0x16, false},
        {"first tap with a selector", 47, 1, false},
    };
    for (const DiiCase& c : cases) {
        Bytes body = dsmcctest::diiBody(7, 4066, modules);
        if (c.offset != 0) body[c.offset] = static_cast<unsigned char>(c.value);
        DownloadInfoIndicationUK dii(0);
        EXPECT_EQ(c.accepted, dii.LoadsFromStream(body.data(), unsigned(body.size()))) << c.what;
    }
    Bytes body = dsmcctest::diiBody(7, 4066, modules);
    DownloadInfoIndicationUK dii(0);
    ASSERT_TRUE(dii.LoadsFromStream(body.data(), unsigned(body.size())));
    unsigned size, original, id, version, blockSize, tag, timeout;
    bool compressed;
    ASSERT_TRUE(dii.GetModuleAttributes(size, original, id, version, compressed, blockSize, tag, timeout));
    EXPECT_EQ(4066u, blockSize);
    EXPECT_EQ(1u, timeout);  // 1,999 microseconds
    EXPECT_EQ(0x65u, tag);
    EXPECT_FALSE(compressed);
    // A count of modules the bytes cannot hold fails before reading any.
    body[19] = 0xFF;
    EXPECT_FALSE(dii.LoadsFromStream(body.data(), unsigned(body.size())));
}

TEST(DsmccDdb, TakesItsBlockLengthFromTheMessage) {
    Bytes body = dsmcctest::ddbBody(0x0102, 7, 3, Bytes(10, 0xAB));
    Download_Data_Block ddb;
    ASSERT_TRUE(ddb.LoadsFromStream(body.data(), unsigned(body.size())));
    EXPECT_EQ(0x0102u, ddb.GetModuleId());
    EXPECT_EQ(7u, ddb.GetModuleVersion());
    EXPECT_EQ(3u, ddb.GetBlockNumber());
    EXPECT_EQ(10u, ddb.GetBlockLength());
    ddb.SetMessageLength(5);  // shorter than the header: no block rather than a huge one
    EXPECT_EQ(0u, ddb.GetBlockLength());
    EXPECT_FALSE(ddb.LoadsFromStream(body.data(), 5));
}

// The host of the compatibility tests: applies the descriptions whose model is 1.
class ModelOneHost : public AnyCompatibilityHost {
public:
    bool isDescriptionApplicable(unsigned, unsigned, unsigned model, unsigned, bool) override { return model == 1; }
    bool enhancedSsuEnabled() override { return false; }
};

// A hardware (1) or software (2) descriptor of an OUI and model.
Bytes descriptor(unsigned type, unsigned oui, unsigned model) {
    Writer w;
    w.u8(type).u8(9).u8(1).u24(oui).u16(model).u16(1).u8(0);
    return w.get();
}

Bytes compatibility(const std::vector<Bytes>& descriptors) {
    Writer body;
    body.u16(unsigned(descriptors.size()));
    for (const Bytes& d : descriptors) body.bytes(d);
    Writer w;
    w.u16(unsigned(body.size())).bytes(body.get());
    return w.get();
}

TEST(DsmccCompatibilityDescriptor, MatchesHardwareGroupsAndSoftware) {
    Bytes h1 = descriptor(1, 0x0000AB, 2), h2 = descriptor(1, 0x0000AB, 1), s1 = descriptor(2, 0x0000AB, 1);
    Bytes h1Match = descriptor(1, 0x0000AB, 1), s1Other = descriptor(2, 0x0000AB, 3);
    Bytes dvbHardware = descriptor(1, 0x00015A, 1), dvbSoftware = descriptor(2, 0x00015A, 1);
    Bytes type3 = descriptor(3, 0x0000AB, 1);
    struct Case {
        const char* what;
        std::vector<Bytes> descriptors;
        bool matches;
    };
    const Case cases[] = {
        {"no descriptor", {}, false},
        {"H1 no, H2 yes, S1 yes", {h1, h2, s1}, true},
        {"S1 alone", {s1}, true},
        {"H1 alone, matching", {h1Match}, true},
        {"H1 no, S1 yes", {h1, s1}, false},
        {"H1 yes, S1 no", {h1Match, s1Other}, false},
        {"type 3 after a matching hardware descriptor", {h1Match, type3}, false},
        {"hardware of the DVB OUI without a sub-descriptor", {dvbHardware}, false},
        {"software of the DVB OUI", {dvbSoftware}, false},
    };
    ModelOneHost host;
    for (const Case& c : cases) {
        Bytes bytes = compatibility(c.descriptors);
        CompatabilityDescriptor compat;
        EXPECT_EQ(c.matches, compat.LoadsFromStream(bytes.data(), unsigned(bytes.size()), true, &host)) << c.what;
        // Read for its length only, it always loads.
        EXPECT_TRUE(compat.LoadsFromStream(bytes.data(), unsigned(bytes.size()), false)) << c.what;
        EXPECT_EQ(bytes.size(), compat.GetPayloadStart()) << c.what;
    }
}

}  // namespace formatstest
