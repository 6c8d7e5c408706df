// The clock: conversions between UTC and local time across an announced change, offsets told to
// the observer, the countries that keep a past change, and the 36-byte record in the data store.
#include "slx/acquisition/AnyTimeOffsetObserver.h"
#include "slx/acquisition/Clocktime.h"
#include "tests/slx/acquisition/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 2019-03-31, the day of the change in the French capture.
const unsigned short kMjd = 58573;

// Times are BCD digits hhmmss, so at(0x023000) is 02:30:00 on that day.
DateTime at(unsigned bcd) { return DateTime(kMjd, bcd); }

class RecordingOffsetObserver : public AnyTimeOffsetObserver {
public:
    void setTimeOffset(bool negative, unsigned hours, unsigned minutes) override {
        // The numbers are not padded: two hours and no minutes are recorded as "+2:0".
        heard.push_back(std::string(negative ? "-" : "+") + std::to_string(hours) + ":" + std::to_string(minutes));
    }
    std::vector<std::string> heard;
};

// A clock with a current offset, a next one and a change at 01:00 UTC on kMjd.
void announce(Clocktime& clock, int32_t offset, int32_t next) {
    // ASSERT_TRUE needs a void function, and a failure leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(clock.initialise());
    bool notified = false;
    clock.internalSetOffset(offset, nullptr, &notified);
    clock.setNextLocalOffsetInBcdTime(next);
    clock.setDateOfNextChange(kMjd);
    clock.setTimeOfNextChange(0x010000);
}

}  // namespace

TEST(Clocktime, ConvertsAcrossAnAnnouncedChange) {
    storagetest::MemoryStorage storage;
    // Offsets are signed BCD: -0x013000 is an hour and a half behind UTC, so 12:00 becomes 10:30.
    // When +2:00 gives way to +1:00 at 01:00 UTC, 00:30 and 01:30 UTC both become 02:30 local,
    // marked as first and second. An unknown offset leaves the time as it is.
    struct ToLocal {
        int32_t offset, next;
        bool announced;
        unsigned utc, local;
        TimeConversionAmbiguity ambiguity;
    } toLocal[] = {
        {0x010000, 0, false, 0x120000, 0x130000, AMBIGUITY_NONE},
        {0x020000, 0x010000, true, 0x003000, 0x023000, AMBIGUITY_FIRST},
        {0x020000, 0x010000, true, 0x013000, 0x023000, AMBIGUITY_SECOND},
        {0x020000, 0x010000, true, 0x020000, 0x030000, AMBIGUITY_NONE},
        {-0x013000, 0, false, 0x120000, 0x103000, AMBIGUITY_NONE},
        {Clocktime::UNKNOWN_OFFSET, 0, false, 0x120000, 0x120000, AMBIGUITY_NONE},
    };
    for (const ToLocal& c : toLocal) {
        Clocktime clock(storage);
        if (c.announced) {
            announce(clock, c.offset, c.next);
        } else {
            // Without an announced change only the current offset is set; the row's next value is
            // not used.
            ASSERT_TRUE(clock.initialise());
            bool notified = false;
            clock.internalSetOffset(c.offset, nullptr, &notified);
        }
        DateTime t = at(c.utc);
        // Left without a value, so the conversion has to set it even when the answer is
        // AMBIGUITY_NONE.
        TimeConversionAmbiguity ambiguity;
        clock.convertUTCToLocal(t, ambiguity);
        EXPECT_EQ(at(c.local), t) << std::hex << c.utc;
        EXPECT_EQ(c.ambiguity, ambiguity) << std::hex << c.utc;
    }
    // Going from +2:00 to +1:00, local 02:30 occurs twice: the first is 00:30 UTC, the second
    // 01:30, and without a hint the second is expected, marked ambiguous. Going from +1:00 to
    // +2:00, local time jumps from 02:00 to 03:00, so 02:30 never occurs; the expected 00:30 UTC
    // is 02:30 less the new offset.
    struct ToUTC {
        int32_t offset, next;
        TimeConversionAmbiguity ambiguity;
        unsigned utc;
        TimeConversionStatus status;
    } toUTC[] = {
        {0x020000, 0x010000, AMBIGUITY_NONE, 0x013000, CONVERSION_AMBIGUOUS},
        {0x020000, 0x010000, AMBIGUITY_FIRST, 0x003000, CONVERSION_ORDINARY},
        {0x020000, 0x010000, AMBIGUITY_SECOND, 0x013000, CONVERSION_ORDINARY},
        {0x010000, 0x020000, AMBIGUITY_NONE, 0x003000, CONVERSION_NONEXISTENT},
    };
    for (const ToUTC& c : toUTC) {
        Clocktime clock(storage);
        announce(clock, c.offset, c.next);
        DateTime t = at(0x023000);  // local 02:30
        TimeConversionStatus status;
        clock.convertLocalToUTC(t, status, c.ambiguity);
        EXPECT_EQ(at(c.utc), t) << c.ambiguity;
        EXPECT_EQ(c.status, status) << c.ambiguity;
    }
}

TEST(Clocktime, TellsTheObserverOfEachNewOffset) {
    storagetest::MemoryStorage storage;
    Clocktime clock(storage);
    ASSERT_TRUE(clock.initialise());
    RecordingOffsetObserver observer;
    bool notified = false;
    EXPECT_FALSE(clock.isLocalTimeOffsetKnown());
    // The offset is unknown already, yet these two calls together must give one entry, "-0:0".
    clock.internalSetOffset(Clocktime::UNKNOWN_OFFSET, &observer, &notified);
    clock.internalSetOffset(Clocktime::UNKNOWN_OFFSET, &observer, &notified);
    clock.internalSetOffset(-0x013000, &observer, &notified);
    clock.internalSetOffset(0x020000, &observer, &notified);
    EXPECT_EQ((std::vector<std::string>{"-0:0", "-1:30", "+2:0"}), observer.heard) << "an unchanged offset is told once";
    EXPECT_TRUE(clock.isLocalTimeOffsetKnown());

    // A new country discards the +2:00 set above and the next offset with it.
    EXPECT_TRUE(clock.setCountry(13, &observer, &notified));
    EXPECT_FALSE(clock.setCountry(13, &observer, &notified)) << "the same country again";
    EXPECT_FALSE(clock.isLocalTimeOffsetKnown());
    EXPECT_EQ(Clocktime::UNKNOWN_OFFSET, clock.getNextLocalOffsetInBcdTime());

    // This offset alone does not become the local one: it stays unknown with the override off and
    // turns into +0:30 once the override is on.
    clock.setOffsetFromUTC(0x003000, nullptr, &notified);
    EXPECT_FALSE(clock.overrideOffsetFromUTC(false, nullptr, &notified));
    EXPECT_FALSE(clock.isLocalTimeOffsetKnown());
    EXPECT_TRUE(clock.overrideOffsetFromUTC(true, nullptr, &notified));
    EXPECT_EQ(0x003000, clock.getLocalOffsetInBcdTime());
}

TEST(Clocktime, APastChangeIsDroppedExceptWhereTheCountryKeepsIt) {
    storagetest::MemoryStorage storage;
    struct Case {
        CountryCode country;
        bool kept;
    } cases[] = {{4, false}, {13, true}, {5, true}, {32, true}};
    for (const Case& c : cases) {
        Clocktime clock(storage);
        bool notified = false;
        announce(clock, 0, 0);
        clock.setCountry(c.country, nullptr, &notified);
        // Announced after setCountry, because a new country discards the next offset. The helper
        // runs initialise() a second time on this clock, which must succeed and keep the country.
        announce(clock, 0x010000, 0x020000);
        // One second before the change. The next call passes the very second of the change, which
        // already counts as past; a dropped change reads as date 0 and time 0.
        clock.verifyNextChange(at(0x005959));
        EXPECT_EQ(kMjd, clock.getDateOfNextChange()) << "a change still to come stays";
        clock.verifyNextChange(at(0x010000));
        EXPECT_EQ(c.kept, clock.getDateOfNextChange() != 0) << c.country;
        EXPECT_EQ(c.kept, clock.getTimeOfNextChange() != 0) << c.country;
    }
}

// The record is 36 little-endian bytes under key 0 of table 3, read back after a restart of the
// data store; a record of version 3 is ignored and replaced by the first write.
TEST(Clocktime, TheRecordHasItsLayoutAndSurvivesARestartOfTheStore) {
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    {
        // This clock ends before the store restarts, so the values checked later can only come
        // from the stored record.
        Clocktime clock(store.storage());
        ASSERT_TRUE(clock.initialise());
        EXPECT_FALSE(clock.isNvramTimeLoaded());
        bool notified = false;
        clock.setCountry(4, nullptr, &notified);
        clock.setTimezone(2, nullptr, &notified);
        announce(clock, 0x010000, 0x020000);
        clock.setStoredUTCTime(DateTime(1548161469u));
        ASSERT_TRUE(clock.writeDataToNvram());
        EXPECT_TRUE(clock.isNvramTimeLoaded());
    }
    ASSERT_TRUE(store.restart());
    unsigned char record[36];
    ASSERT_TRUE(store.storage().read(3, 0, 0, 36, record));
    // Reading 36 bytes would not reveal a longer record, so the size is checked as well.
    uint32_t size = 0;
    ASSERT_TRUE(store.storage().size(3, 0, size));
    EXPECT_EQ(36u, size);
    // The lowest byte comes first: 00 00 01 00 is 0x010000. The lambda refers to record itself, so
    // after a later read it sees the new bytes.
    auto word = [&](unsigned at) { return uint32_t(record[at]) | uint32_t(record[at + 1]) << 8 | uint32_t(record[at + 2]) << 16 | uint32_t(record[at + 3]) << 24; };
    EXPECT_EQ(0u, word(0)) << "tag";
    EXPECT_EQ(4u, word(4)) << "version";
    EXPECT_EQ(0x010000u, word(8));
    EXPECT_EQ(0x020000u, word(12));
    // The date is two bytes, CD E4 for 58573, and the next value checked starts at 20.
    EXPECT_EQ(kMjd, record[16] | record[17] << 8);
    EXPECT_EQ(0x010000u, word(20));
    EXPECT_EQ(4u, word(24));
    EXPECT_EQ(2u, record[28]);
    EXPECT_EQ(1548161469u, word(32));

    // initialise() is not called on this clock: the constructor alone has to load the record.
    Clocktime reloaded(store.storage());
    EXPECT_TRUE(reloaded.isNvramTimeLoaded());
    EXPECT_FALSE(reloaded.isBroadcastTimeKnown());
    EXPECT_EQ(4u, reloaded.getCountryCode());
    EXPECT_EQ(2u, reloaded.getCountryRegionId());
    EXPECT_EQ(0x010000, reloaded.getLocalOffsetInBcdTime());
    EXPECT_EQ(0x020000, reloaded.getNextLocalOffsetInBcdTime());
    EXPECT_EQ(kMjd, reloaded.getDateOfNextChange());
    EXPECT_EQ(0x010000u, reloaded.getTimeOfNextChange());
    EXPECT_EQ(DateTime(1548161469u), reloaded.getUTC(true)) << "the stored time until broadcast time is known";

    // Only the low byte of the version changes, so the country 4 still in the record must be
    // ignored because of the version alone.
    record[4] = 3;
    ASSERT_TRUE(store.storage().write(3, 0, 0, 36, record));
    Clocktime old(store.storage());
    ASSERT_TRUE(old.initialise());
    EXPECT_FALSE(old.isNvramTimeLoaded());
    EXPECT_EQ(0u, old.getCountryCode());
    EXPECT_FALSE(old.isLocalTimeOffsetKnown());
    ASSERT_TRUE(old.writeDataToNvram());
    ASSERT_TRUE(store.storage().read(3, 0, 0, 36, record));
    EXPECT_EQ(4u, word(4));
}
