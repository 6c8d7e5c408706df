#include "slx/descriptors/LocalTimeOffsetDescriptor.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/TDT.h"
#include "slx/tables/TOT.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltCrc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsection::Bytes;
using testsection::operator+;

namespace {

std::vector<testsupport::TsSection> timeSections(const char* name) {
    std::vector<testsupport::TsSection> out;
    for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name)) {
        if (s.pid == 0x14) out.push_back(s);
    }
    return out;
}

RawSection rawOf(const Bytes& b) {
    return RawSection(0x14, b.data(), static_cast<unsigned>(b.size()));
}

// A TOT of the UTC bytes and descriptor loop, with the given loop length field and a CRC.
Bytes tot(const Bytes& utc, const Bytes& loop, unsigned loopLength) {
    Bytes body = utc + Bytes{static_cast<unsigned char>(0xF0 | (loopLength >> 8)), static_cast<unsigned char>(loopLength)} + loop;
    unsigned length = static_cast<unsigned>(body.size() + 4);
    Bytes s = Bytes{0x73, static_cast<unsigned char>(0x70 | (length >> 8)), static_cast<unsigned char>(length)} + body;
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(s.size()));
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<unsigned char>(crc >> shift));
    return s;
}

// One local time offset entry: country, region id and polarity byte, offset, change, next offset.
Bytes offsetEntry(const char* country, unsigned char regionAndPolarity, Bytes offset, Bytes change, Bytes next) {
    return testsection::text(country) + Bytes{regionAndPolarity} + offset + change + next;
}

const Bytes UTC_1993 = {0xC0, 0x79, 0x12, 0x45, 0x00};

}  // namespace

TEST(TDT, UtcFromMjdAndBcd) {
    Bytes s = Bytes{0x70, 0x70, 0x05} + UTC_1993;
    TDT tdt(rawOf(s));
    EXPECT_EQ(8u, tdt.length());
    EXPECT_EQ(0x14u, tdt.pid());
    DateTime t = tdt.utcTime();
    EXPECT_EQ(750516300u, t.cTime32());  // 1993-10-13 12:45:00
    EXPECT_EQ(1993u, t.year());
    EXPECT_EQ(9u, t.month());
    EXPECT_EQ(12u, t.day());
    EXPECT_EQ(12u, t.hour());
    EXPECT_EQ(45u, t.minutes());
}

// A section too short for the time, or shorter than its length field says, is absent: nothing
// past its bytes is read (the buffers are exactly as long as the bytes given).
TEST(TimeTables, ShortSectionsAreAbsent) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool tdtAbsent;
    } cases[] = {
        {"TDT of 7 bytes", {0x70, 0x70, 0x04, 0xC0, 0x79, 0x12, 0x45}, true},
        {"TDT of its header only", {0x70, 0x70}, true},
        {"TDT shorter than its length", {0x70, 0x70, 0x10, 0xC0, 0x79, 0x12, 0x45, 0x00}, true},
        {"TOT of 13 bytes", Bytes{0x73, 0x70, 0x0A} + UTC_1993 + Bytes{0xF0, 0x00, 0x00, 0x00, 0x00}, false},
        {"TOT shorter than its length", Bytes{0x73, 0x70, 0x20} + UTC_1993 + Bytes{0xF0, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<unsigned char[]> exact(new unsigned char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        RawSection raw(0x14, exact.get(), static_cast<unsigned>(c.bytes.size()));
        TDT tdt(raw);
        TOT tot(raw);
        if (c.tdtAbsent) {
            EXPECT_EQ(0u, tdt.length()) << c.what;
            EXPECT_EQ(0u, tdt.utcTime().cTime32()) << c.what;
        } else {
            EXPECT_EQ(750516300u, tdt.utcTime().cTime32()) << c.what;  // long enough for the time
        }
        EXPECT_EQ(0u, tot.length()) << c.what;
        EXPECT_EQ(0u, tot.utcTime().cTime32()) << c.what;
        EXPECT_EQ(0u, tot.localTimeOffsetDescriptor(0).length()) << c.what;
    }
    TDT none(RawSection(0x14, nullptr, 0));
    EXPECT_EQ(0u, none.length());
    Bytes shortest = tot(UTC_1993, {}, 0);
    ASSERT_EQ(14u, shortest.size());
    TOT fits(rawOf(shortest));
    EXPECT_EQ(14u, fits.length());
    EXPECT_EQ(750516300u, fits.utcTime().cTime32());
    EXPECT_EQ(0u, fits.localTimeOffsetDescriptor(0).length());
}

TEST(TOT, DescriptorsOfTheLoop) {
    Bytes two = testsection::descriptor(0x58, offsetEntry("GBR", 0x02, {0x00, 0x00}, {0xE7, 0xA5, 0x01, 0x00, 0x00}, {0x01, 0x00}) +
                                                  offsetEntry("IRL", 0x07, {0x01, 0x30}, {0xE7, 0xA5, 0x01, 0x00, 0x00}, {0x00, 0x30}) +
                                                  Bytes{'x', 'y', 'z', 0, 0});
    Bytes other = testsection::descriptor(0x59, {1, 2, 3});
    Bytes one = testsection::descriptor(0x58, offsetEntry("FRA", 0x02, {0x01, 0x00}, {0xE4, 0xCD, 0x01, 0x00, 0x00}, {0x02, 0x00}));
    Bytes loop = two + other + one;
    TOT t(rawOf(tot(UTC_1993, loop, static_cast<unsigned>(loop.size()))));
    LocalTimeOffsetDescriptor first(t.localTimeOffsetDescriptor(0));
    ASSERT_EQ(2u + 13 * 2 + 5, first.length());
    ASSERT_EQ(2u, first.numberOfOffsets());
    EXPECT_EQ("GBR", first.countryCode(0));
    EXPECT_EQ(0u, first.countryRegionId(0));
    EXPECT_EQ(1, first.localTimeOffsetPolarity(0));
    EXPECT_EQ(0x0000u, first.localTimeOffset(0));
    EXPECT_EQ(0xE7A5u, first.dateOfChange(0));
    EXPECT_EQ(0x010000u, first.timeOfChange(0));
    EXPECT_EQ(0x0100u, first.nextTimeOffset(0));
    EXPECT_EQ("IRL", first.countryCode(1));
    EXPECT_EQ(1u, first.countryRegionId(1));
    EXPECT_EQ(-1, first.localTimeOffsetPolarity(1));
    EXPECT_EQ(0x0130u, first.localTimeOffset(1));
    // The clock's signed BCD offset: polarity * offset * 256.
    EXPECT_EQ(-0x013000, first.localTimeOffsetPolarity(1) * static_cast<int>(first.localTimeOffset(1) * 256));
    EXPECT_EQ("FRA", LocalTimeOffsetDescriptor(t.localTimeOffsetDescriptor(1)).countryCode(0));
    EXPECT_EQ(0u, t.localTimeOffsetDescriptor(2).length());
    // The next change as a time: 2021-03-28 01:00:00 UTC.
    DateTime change(static_cast<unsigned short>(first.dateOfChange(0)), first.timeOfChange(0));
    EXPECT_EQ(1616893200u, change.cTime32());

    // A loop length that claims more than lies before the CRC: the descriptors there still count.
    TOT claims(rawOf(tot(UTC_1993, one, 0xFFF)));
    EXPECT_EQ("FRA", LocalTimeOffsetDescriptor(claims.localTimeOffsetDescriptor(0)).countryCode(0));
    // A descriptor that runs into the CRC makes the loop empty.
    Bytes overrun = one;
    overrun[1] += 2;
    TOT broken(rawOf(tot(UTC_1993, overrun, static_cast<unsigned>(overrun.size()))));
    EXPECT_EQ(0u, broken.localTimeOffsetDescriptor(0).length());
}

// The French capture: UTC of every TDT and TOT, and France's offset +01:00 changing to +02:00 at
// 2019-03-31 01:00:00 UTC. A changed byte makes a TOT fail its CRC, which the time keeper tests.
TEST(TimeTables, FrenchCapture) {
    std::vector<testsupport::TsSection> sections = timeSections("fr-dvbt-r4-si-epg.ts");
    unsigned tdts = 0, tots = 0;
    unsigned previous = 0;
    for (const testsupport::TsSection& s : sections) {
        RawSection raw = rawOf(s.bytes);
        if (raw.tid() == TDT::TABLE_ID) {
            TDT tdt(raw);
            ASSERT_EQ(8u, tdt.length());
            EXPECT_GE(tdt.utcTime().cTime32(), 1548161469u);  // 2019-01-22 12:51:09
            EXPECT_LE(tdt.utcTime().cTime32(), 1548161529u);
            ++tdts;
            continue;
        }
        ASSERT_EQ(TOT::TABLE_ID, raw.tid());
        ASSERT_TRUE(raw.crcCheckPasses());
        Bytes bad = s.bytes;
        bad[7] ^= 0x01;
        EXPECT_FALSE(rawOf(bad).crcCheckPasses());
        TOT t(raw);
        EXPECT_GE(t.utcTime().cTime32(), previous);
        previous = t.utcTime().cTime32();
        LocalTimeOffsetDescriptor fr(t.localTimeOffsetDescriptor(0));
        ASSERT_EQ(1u, fr.numberOfOffsets());
        EXPECT_EQ("FRA", fr.countryCode(0));
        EXPECT_EQ(0u, fr.countryRegionId(0));
        EXPECT_EQ(1, fr.localTimeOffsetPolarity(0));
        EXPECT_EQ(0x0100u, fr.localTimeOffset(0));
        EXPECT_EQ(0x0200u, fr.nextTimeOffset(0));
        EXPECT_EQ(1553994000u, DateTime(static_cast<unsigned short>(fr.dateOfChange(0)), fr.timeOfChange(0)).cTime32());
        ++tots;
    }
    EXPECT_EQ(4u, tdts);
    EXPECT_EQ(30u, tots);
}

// The test signal around 2038-01-19 03:14:07: the unsigned seconds run on past 2^31 - 1; the
// offsets of Great Britain and Ireland change from +00:00 to +01:00 on 2038-03-28.
TEST(TimeTables, Across2038) {
    unsigned tdts = 0, past = 0, tots = 0;
    for (const testsupport::TsSection& s : timeSections("tdt-tot-2038-01-19.ts")) {
        RawSection raw = rawOf(s.bytes);
        if (raw.tid() == TDT::TABLE_ID) {
            unsigned t = TDT(raw).utcTime().cTime32();
            EXPECT_GE(t, 2147483648u - 60);
            EXPECT_LE(t, 2147483648u + 120);
            if (t >= 2147483648u) ++past;
            ++tdts;
            continue;
        }
        TOT t(raw);
        LocalTimeOffsetDescriptor d(t.localTimeOffsetDescriptor(0));
        ASSERT_EQ(2u, d.numberOfOffsets());
        EXPECT_EQ("GBR", d.countryCode(0));
        EXPECT_EQ("IRL", d.countryCode(1));
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(0u, d.localTimeOffset(i));
            EXPECT_EQ(0x0100u, d.nextTimeOffset(i));
            EXPECT_EQ(2153350800u, DateTime(static_cast<unsigned short>(d.dateOfChange(i)), d.timeOfChange(i)).cTime32());
        }
        ++tots;
    }
    EXPECT_EQ(180u, tdts);
    EXPECT_EQ(90u, tots);
    EXPECT_GT(past, 100u);
}

// The signal whose MJD runs from 0xFFFF to 0x0000: up to the wrap the time is 2038-04-22; a date
// below 1970 (MJD 0 and the change date 0x00BF) keeps only its time of day, as the clock's
// conversion does for every date before 1970.
TEST(TimeTables, MjdWrap) {
    unsigned before = 0, after = 0;
    for (const testsupport::TsSection& s : timeSections("tdt-tot-mjd-wrap-ffff.ts")) {
        RawSection raw = rawOf(s.bytes);
        unsigned mjd = (s.bytes[3] << 8) | s.bytes[4];
        unsigned t = raw.tid() == TDT::TABLE_ID ? TDT(raw).utcTime().cTime32() : TOT(raw).utcTime().cTime32();
        if (mjd == 0xFFFF) {
            EXPECT_GE(t, 2155593540u);  // 2038-04-22 23:59:00
            EXPECT_LT(t, 2155593600u);
            ++before;
        } else {
            ASSERT_EQ(0u, mjd);
            EXPECT_GE(t, 2155593600u);  // 2038-04-23 00:00:00, after the wrap of the 16-bit date
            EXPECT_LT(t, 2155593600u + 180);
            ++after;
        }
        if (raw.tid() == TOT::TABLE_ID) {
            TOT t(raw);
            LocalTimeOffsetDescriptor d(t.localTimeOffsetDescriptor(0));
            ASSERT_EQ(2u, d.numberOfOffsets());
            EXPECT_EQ(0x0100u, d.localTimeOffset(0));
            EXPECT_EQ(0x0000u, d.nextTimeOffset(0));
            EXPECT_EQ(0x00BFu, d.dateOfChange(0));
            EXPECT_EQ(DateTime(2038u, 9u, 30u, 1u, 0u, 0u), DateTime(static_cast<unsigned short>(d.dateOfChange(0)), d.timeOfChange(0)))
                << "the change on 2038-10-31, after the wrap";
        }
    }
    EXPECT_GT(before, 50u);
    EXPECT_GT(after, 50u);
}
