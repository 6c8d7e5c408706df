// The service record: defaults, the stored service type of every DVB service_type byte, handles,
// equality, the flag setters and the display texts; and the handle generator.
#include "slx/servicelist/AnyHandleUsageTracker.h"
#include "slx/servicelist/SequentialHandleGenerator.h"
#include "slx/servicelist/Service.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

Service sample() {
    return Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005,
                   256, -1, 13, 0x01, NETWORK_TERRESTRIAL, 0x7);
}

TEST(Service, DefaultRecord) {
    Service s;
    EXPECT_EQ(0u, s.id());
    EXPECT_EQ(256, s.plpId());
    EXPECT_EQ(-1, s.handle());
    EXPECT_EQ(-1, s.logicalChannel());
    EXPECT_EQ(-1, s.hdSimulcastLogicalChannelLcn());
    EXPECT_EQ(-1, s.nordigSimulcastReplacementSid());
    EXPECT_EQ(-1, s.channelHandle());
    EXPECT_EQ(-1, s.onid());
    EXPECT_EQ(-1, s.tsid());
    EXPECT_EQ(-1, s.nid());
    EXPECT_EQ(0u, s.flags());
    EXPECT_FALSE(s.isHDSimulcastReplacedService());
    EXPECT_TRUE(s.rawName().empty());
    EXPECT_EQ(6u, s.tvSystem());
}

// The kept values and the ranges that become 0, as two separate lists: every byte is in exactly
// one, and mapType keeps the first and clears the second.
TEST(Service, MapTypeOverEveryByte) {
    const std::vector<std::pair<unsigned, unsigned>> kept = {{0x01, 0x06}, {0x0A, 0x0C}, {0x10, 0x11}, {0x16, 0x1B},
                                                             {0x81, 0x82}, {0xD3, 0xD3}, {0xFE, 0xFF}};
    const std::vector<std::pair<unsigned, unsigned>> cleared = {{0x00, 0x00}, {0x07, 0x09}, {0x0D, 0x0F}, {0x12, 0x15},
                                                                {0x1C, 0x80}, {0x83, 0xD2}, {0xD4, 0xFD}};
    auto in = [](const std::vector<std::pair<unsigned, unsigned>>& ranges, unsigned v) {
        for (const auto& r : ranges) {
            if (v >= r.first && v <= r.second) return true;
        }
        return false;
    };
    for (unsigned v = 0; v < 256; ++v) {
        ASSERT_NE(in(kept, v), in(cleared, v)) << v;
        EXPECT_EQ(in(kept, v) ? v : 0u, Service::mapType(static_cast<unsigned char>(v))) << std::hex << v;
    }
}

TEST(Service, HandlesReadBack) {
    struct Case {
        int channel;
        unsigned id;
    } cases[] = {{4096, 0x1234}, {4096, 0}, {4097, 0xFFFF}, {32767, 0xFFFF}, {32767, 1}};
    for (const Case& c : cases) {
        int handle = Service::makeHandle(c.channel, c.id);
        EXPECT_EQ(c.channel * 65536 + static_cast<int>(c.id), handle);
        EXPECT_GT(handle, 0);
        EXPECT_EQ(c.channel, Service::channelHandleOf(handle));
        EXPECT_EQ(c.id, static_cast<unsigned>(handle) & 0xFFFFu);
    }
    EXPECT_EQ(0x10001234, Service::makeHandle(4096, 0x1234));
    // A service id beyond 16 bits cannot reach into the channel part.
    EXPECT_EQ(4096, Service::channelHandleOf(Service::makeHandle(4096, 0x51234)));
}

TEST(Service, EqualityIgnoresOnlyTheHdSimulcastFields) {
    Service a = sample();
    Service b(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 999, 4096, 0x233A, 0x1044, 0x3005, 256, -1,
              13, 0x01, NETWORK_TERRESTRIAL, 0x7);
    b.setHDSimulcastReplacedService(true);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    // Each field that takes part, changed alone.
    std::vector<Service> different = {
        Service(quolt::String("BBC TWO"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("ITV"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1235, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001235, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 2, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4097, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233B, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1045, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3006, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 0, -1, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, 5, 13, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 8, 1, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 2, NETWORK_TERRESTRIAL, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_DVB_C, 7),
        Service(quolt::String("BBC ONE"), quolt::String("BBC"), 0x1234, 0x10001234, 1, 101, 4096, 0x233A, 0x1044, 0x3005, 256, -1, 13, 1, NETWORK_TERRESTRIAL, 6),
    };
    for (unsigned i = 0; i < different.size(); ++i) {
        EXPECT_FALSE(a == different[i]) << "field " << i;
        EXPECT_TRUE(a != different[i]) << "field " << i;
    }
}

TEST(Service, FlagSetters) {
    Service s(quolt::String(), quolt::String(), 1, -1, -1, -1, -1, -1, -1, -1, 256, -1, 0, 1, NETWORK_DVB_C,
              Service::ISB_PROTECTED | Service::XML_PROTECTED | Service::CI_PLUS_PROTECTED);
    EXPECT_TRUE(s.setIsbProtectedFlag(false));
    EXPECT_TRUE(s.setXMLProtectedFlag(false));
    EXPECT_TRUE(s.isbProtectedService());
    EXPECT_TRUE(s.XMLProtectedService());
    EXPECT_TRUE(s.setCiPlusProtectedFlag(false));
    EXPECT_FALSE(s.ciPlusProtectedService());

    Service t;
    t.setIsbProtectedFlag(true);
    t.setXMLProtectedFlag(true);
    t.setCiPlusProtectedFlag(true);
    EXPECT_EQ(0x1C00u, t.flags());
}

TEST(Service, FlagReadersAndDerivedReadings) {
    struct Case {
        unsigned flag;
        std::function<bool(const Service&)> reader;
    } cases[] = {
        {0x1, &Service::numericSelection},
        {0x2, &Service::visibleService},
        {0x4, &Service::availableService},
        {0x8, &Service::hasScrambledComponents},
        {0x10, &Service::hdSimulcastLogicalChannelPresent},
        {0x20, &Service::hdSimulcastLogicalChannelServiceVisible},
        {0x100, &Service::UseStoredSdtDetails},
        {0x400, &Service::isbProtectedService},
        {0x800, &Service::XMLProtectedService},
        {0x1000, &Service::ciPlusProtectedService},
        {0x2000, &Service::EITPresentFollowingStatus},
    };
    for (const Case& c : cases) {
        Service on(quolt::String(), quolt::String(), 1, -1, -1, -1, -1, -1, -1, -1, 256, -1, 0, 1, NETWORK_DVB_T, static_cast<int>(c.flag));
        Service off(quolt::String(), quolt::String(), 1, -1, -1, -1, -1, -1, -1, -1, 256, -1, 0, 1, NETWORK_DVB_T,
                    static_cast<int>(0x3FFFu & ~c.flag));
        EXPECT_TRUE(c.reader(on)) << c.flag;
        EXPECT_FALSE(c.reader(off)) << c.flag;
    }
    Service analogue(quolt::String(), quolt::String(), 1, -1, -1, -1, -1, -1, -1, -1, 256, -1, 0, 1, NETWORK_ANALOGUE, 0);
    Service radio(quolt::String(), quolt::String(), 1, -1, -1, -1, -1, -1, -1, -1, 256, -1, 0, 2, NETWORK_FM_RADIO, 0);
    EXPECT_TRUE(analogue.analogService());
    EXPECT_FALSE(analogue.fmRadioService());
    EXPECT_TRUE(radio.fmRadioService());
    EXPECT_FALSE(sample().analogService());
}

TEST(Service, CarriageReturnShowsAsSpace) {
    // DVB text: 0x8A breaks the line (decoded as a carriage return), the emphasised part (0x86 ..
    // 0x87) is the short name.
    const char raw[] = "\x86" "BBC\x8A" "ONE\x87" " Wales";
    Service s(quolt::String(raw, sizeof raw - 1), quolt::String("British\x8A" "Broadcasting"), 1, -1, -1, -1, -1, -1, -1, -1, 256,
              -1, 0, 1, NETWORK_DVB_T, 0);
    EXPECT_STREQ("BBC ONE Wales", s.longName().charArray());
    EXPECT_STREQ("BBC ONE", s.shortName().charArray());
    EXPECT_STREQ("British Broadcasting", s.provider().charArray());

    // A UTF-8 name (selector 0x15) keeps a carriage return byte as it is; it still shows as a space.
    const char utf8[] = "\x15" "Channel\rFour";
    Service u(quolt::String(utf8, sizeof utf8 - 1), quolt::String(), 1, -1, -1, -1, -1, -1, -1, -1, 256, -1, 0, 1, NETWORK_DVB_T, 0);
    EXPECT_STREQ("Channel Four", u.longName().charArray());
}

class SetTracker : public AnyHandleUsageTracker {
public:
    bool isHandleInUse(int handle) const override { return inUse.count(handle) != 0; }
    std::set<int> inUse;
};

class FullTracker : public AnyHandleUsageTracker {
public:
    bool isHandleInUse(int) const override {
        ++asked;
        return true;
    }
    mutable int asked = 0;
};

TEST(SequentialHandleGenerator, IssuesRoundTheRange) {
    SetTracker tracker;
    SequentialHandleGenerator g(4096, 32767);
    EXPECT_EQ(4096, g.generateHandle(tracker));
    EXPECT_EQ(4097, g.generateHandle(tracker));

    SequentialHandleGenerator skipping(4096, 32767);
    tracker.inUse = {4096, 4098};
    EXPECT_EQ(4097, skipping.generateHandle(tracker));
    EXPECT_EQ(4099, skipping.generateHandle(tracker));
}

TEST(SequentialHandleGenerator, FreedHandleWaitsForTheWrap) {
    SetTracker tracker;
    SequentialHandleGenerator g(1, 3);
    EXPECT_EQ(1, g.generateHandle(tracker));
    EXPECT_EQ(2, g.generateHandle(tracker));
    EXPECT_EQ(3, g.generateHandle(tracker));
    EXPECT_EQ(1, g.generateHandle(tracker));
    tracker.inUse = {2};
    EXPECT_EQ(3, g.generateHandle(tracker));
}

TEST(SequentialHandleGenerator, AllTakenGivesMinusOne) {
    FullTracker tracker;
    SequentialHandleGenerator g(4096, 32767);
    EXPECT_EQ(-1, g.generateHandle(tracker));
    EXPECT_EQ(28672, tracker.asked);
    // Nothing was issued: once one handle frees the generator gives it.
    SetTracker some;
    for (int h = 4096; h <= 32767; ++h) some.inUse.insert(h);
    some.inUse.erase(20000);
    EXPECT_EQ(20000, g.generateHandle(some));
}

}  // namespace
