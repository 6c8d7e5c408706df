// The time keeper on broadcast captures and synthetic TDTs and TOTs: the virtual clock follows
// the broadcast (never the PC's clock), the offset of the receiver's country and region and the
// announced change, the 2038 captures, and broadcast times that are not trusted.
#include "platform/chip/FilePlayback.h"
#include "platform/kernel/plat_clock.h"
#include "slx/acquisition/AnyTimeObserver.h"
#include "slx/acquisition/AnyTimeOffsetObserver.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/TimeKeeper.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/acquisition/StorageTestSupport.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltCrc.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/LondonZoneinfo.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using sihubtest::Bytes;
using testsection::operator+;

using sihubtest::kAnalogue;
using sihubtest::kHere;

Bytes tdt(unsigned short mjd, unsigned bcd) {
    return Bytes{0x70, 0x70, 0x05, static_cast<unsigned char>(mjd >> 8), static_cast<unsigned char>(mjd), static_cast<unsigned char>(bcd >> 16),
                 static_cast<unsigned char>(bcd >> 8), static_cast<unsigned char>(bcd)};
}

struct Offset {
    const char* country;
    unsigned region;
    bool negative;
    unsigned offset;  // BCD hhmm
    unsigned next;
    unsigned short changeMjd = 0xE4CD;  // 2019-03-31, the change at 01:00:00
};

Bytes tot(unsigned short mjd, unsigned bcd, const std::vector<Offset>& entries) {
    Bytes payload;
    for (const Offset& e : entries) {
        payload = payload + testsection::text(e.country) +
                  Bytes{static_cast<unsigned char>(e.region << 2 | 0x02 | (e.negative ? 1 : 0)), static_cast<unsigned char>(e.offset >> 8),
                        static_cast<unsigned char>(e.offset), static_cast<unsigned char>(e.changeMjd >> 8),
                        static_cast<unsigned char>(e.changeMjd), 0x01, 0x00, 0x00,
                        static_cast<unsigned char>(e.next >> 8), static_cast<unsigned char>(e.next)};
    }
    Bytes loop = testsection::descriptor(0x58, payload);
    unsigned length = static_cast<unsigned>(5 + 2 + loop.size() + 4);
    Bytes s = {0x73, static_cast<unsigned char>(0x70 | (length >> 8)), static_cast<unsigned char>(length), static_cast<unsigned char>(mjd >> 8),
               static_cast<unsigned char>(mjd), static_cast<unsigned char>(bcd >> 16), static_cast<unsigned char>(bcd >> 8),
               static_cast<unsigned char>(bcd), static_cast<unsigned char>(0xF0 | (loop.size() >> 8)), static_cast<unsigned char>(loop.size())};
    s = s + loop;
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(s.size()));
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<unsigned char>(crc >> shift));
    return s;
}

class OffsetRecorder : public AnyTimeOffsetObserver {
public:
    void setTimeOffset(bool negative, unsigned hours, unsigned minutes) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(std::string(negative ? "-" : "+") + std::to_string(hours) + ":" + std::to_string(minutes));
    }
    std::vector<std::string> heard() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_heard;
};

class TimeRecorder : public AnyTimeObserver {
public:
    void setTime(DateTime) override { ++times; }
    std::atomic<int> times{0};
};

class TimeKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        plat_reset_time_of_day();
        ASSERT_TRUE(m_bank.initialise());
    }
    void TearDown() override {
        m_player.stop();
        m_keeper.reset();
        plat_reset_time_of_day();
    }

    TimeKeeper& keeper(CountryCode country, unsigned region = 0) {
        m_keeper.reset(new TimeKeeper(m_bank, m_storage));
        EXPECT_TRUE(m_keeper->initialise());
        m_keeper->setCountry(country);
        if (region != 0) m_keeper->setTimezone(region);
        return *m_keeper;
    }
    void lock() {
        m_keeper->lockSucceeded(kHere, VectorRazidud_uint8(), m_tuner);
        ASSERT_TRUE(hubtest::waitFor([&] { return m_keeper->state() == TimeKeeper::ACQUIRING; }));
    }
    // Hands the section over and waits until the keeper's thread has handled it.
    void feed(const Bytes& section) {
        unsigned before = m_keeper->sectionsHandled();
        m_feeder.feed(0x14, section, m_keeper->sectionPool());
        ASSERT_TRUE(hubtest::waitFor([&] { return m_keeper->sectionsHandled() > before; }));
    }
    void play(const char* file) {
        std::string error;
        ASSERT_TRUE(m_player.start(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + file, 2000000, true, &error)) << error;
    }
    // The capture's TDT sections, in order.
    static std::vector<Bytes> tdtsOf(const char* file) {
        std::vector<Bytes> out;
        for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + file)) {
            if (!s.bytes.empty() && s.bytes[0] == 0x70) out.push_back(s.bytes);
        }
        return out;
    }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    FilePlayback m_player{ZAZ_PLAYBACK_INPUT_TS_PLAYER};
    storagetest::MemoryStorage m_storage;
    sihubtest::IndexTuner m_tuner;
    sihubtest::Feeder m_feeder;
    std::unique_ptr<TimeKeeper> m_keeper;
};

}  // namespace

// France (country 4): 2019-01-22 12:51 UTC, 13:51 local, the change to +02:00 on 2019-03-31 at
// 01:00 UTC announced; local 02:30 that day does not exist.
TEST_F(TimeKeeperTest, TheFrenchCaptureSetsTheVirtualClockTheOffsetAndTheAnnouncedChange) {
    TimeKeeper& k = keeper(4);
    OffsetRecorder offsets;
    TimeRecorder times;
    k.attach(offsets);
    k.attach(times);
    lock();
    play("fr-dvbt-r4-si-epg.ts");
    ASSERT_TRUE(hubtest::waitFor([&] { return k.isBroadcastTimeKnown() && k.isLocalTimeOffsetKnown(); }));
    ASSERT_TRUE(hubtest::waitFor([&] { return k.state() == TimeKeeper::PAUSED; }));
    EXPECT_TRUE(plat_time_of_day_was_set());
    const DateTime first(2019u, 0u, 21u, 12u, 51u, 0u);
    DateTime utc = k.getUTC(false);
    EXPECT_GE(utc, first);
    EXPECT_LT(utc.cTime32(), first.cTime32() + 180);
    EXPECT_LT(static_cast<long long>(plat_time_of_day()) - static_cast<long long>(utc.cTime32()), 3);
    EXPECT_EQ(13u, k.getLocal(false).hour());
    EXPECT_EQ(std::vector<std::string>{"+1:0"}, offsets.heard());
    EXPECT_GE(times.times.load(), 1);
    int next = 0;
    unsigned short date = 0;
    unsigned time = 0;
    k.getNextChange(next, date, time);
    EXPECT_EQ(0x020000, next);
    EXPECT_EQ(DateTime(2019u, 2u, 30u, 1u, 0u, 0u), DateTime(date, time));
    DateTime local(2019u, 2u, 30u, 2u, 30u, 0u);
    TimeConversionStatus status;
    k.convertLocalToUTC(local, status, AMBIGUITY_NONE);
    EXPECT_EQ(CONVERSION_NONEXISTENT, status);
    unsigned short cachedDate = 0, next16 = 0, offset16 = 0;
    unsigned cachedTime = 0;
    int polarity = 0;
    ASSERT_TRUE(k.getCachedLocalTimeOffsetDetails(cachedDate, cachedTime, next16, offset16, polarity));
    EXPECT_EQ(0x0100, offset16);
    EXPECT_EQ(0x0200, next16);
    EXPECT_EQ(1, polarity);
    k.detach(offsets);
    k.detach(times);
}

TEST_F(TimeKeeperTest, TheBbcCaptureGivesTheUkOffset) {
    TimeKeeper& k = keeper(13);
    lock();
    play("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    ASSERT_TRUE(hubtest::waitFor([&] { return k.state() == TimeKeeper::PAUSED; }));
    EXPECT_TRUE(k.isLocalTimeOffsetKnown());
    EXPECT_EQ(DateTime(2020u, 11u, 13u, 11u, 16u, 35u).cTime32() / 60, k.getUTC(false).cTime32() / 60);
    EXPECT_EQ(k.getUTC(false).hour(), k.getLocal(false).hour()) << "+00:00";
}

// The TDTs of the 2038 captures: the clock runs past 2038-01-19 03:14:07 and, across the wrap of
// the 16-bit date, reads 2038-04-23.
TEST_F(TimeKeeperTest, TheClockRunsPastTheLimitsOf2038) {
    struct Case {
        const char* file;
        DateTime last;
    } cases[] = {{"tdt-tot-2038-01-19.ts", DateTime(2038u, 0u, 18u, 3u, 16u, 0u)},
                 {"tdt-tot-mjd-wrap-ffff.ts", DateTime(2038u, 3u, 22u, 0u, 1u, 0u)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TimeKeeper& k = keeper(13);
        lock();
        for (const Bytes& s : tdtsOf(c.file)) feed(s);
        DateTime utc = k.getUTC(false);
        EXPECT_GE(utc, c.last);
        EXPECT_LT(utc.cTime32(), c.last.cTime32() + 120);
        EXPECT_GT(plat_time_of_day(), 2147483647u);
    }
}

// A TDT whose time is not BCD is dropped; a lone TDT an hour off leaves the clock alone, and one
// that the next TDT confirms is taken.
TEST_F(TimeKeeperTest, BroadcastTimesThatAreNotTrustedLeaveTheClockAlone) {
    TimeKeeper& k = keeper(4);
    lock();
    const unsigned short mjd = 58505;  // 2019-01-22
    feed(tdt(mjd, 0x125100));
    ASSERT_TRUE(k.isBroadcastTimeKnown());
    const DateTime set(mjd, 0x125100);
    auto near = [&](const DateTime& expected) { return k.getUTC(false).difference(expected) <= 5; };
    EXPECT_TRUE(near(set));
    struct Case {
        const char* what;
        Bytes section;
    } damaged[] = {{"hours 25", tdt(mjd, 0x255100)}, {"minutes 0x5A", tdt(mjd, 0x125A00)}, {"seconds 60", tdt(mjd, 0x125160)}};
    for (const Case& c : damaged) {
        feed(c.section);
        EXPECT_TRUE(near(set)) << c.what;
    }
    feed(tdt(mjd, 0x135100));
    EXPECT_TRUE(near(set)) << "a lone TDT an hour off";
    feed(tdt(mjd, 0x125102));
    EXPECT_TRUE(near(set));
    feed(tdt(mjd, 0x135200));
    EXPECT_TRUE(near(set)) << "no agreement with the one before";
    feed(tdt(mjd, 0x135201));
    EXPECT_TRUE(near(DateTime(mjd, 0x135201))) << "two TDTs agree on the new time";
}

// Which entry of a TOT applies: the receiver's region's, any of the country's for region 0, the
// country's region 0 entry, the last offset remembered (a keeping country) or unknown.
TEST_F(TimeKeeperTest, TheRegionRulesChooseTheOffset) {
    struct Case {
        const char* what;
        CountryCode country;
        unsigned region;
        std::vector<Offset> entries;
        bool known;
        int offset;
    } cases[] = {
        {"region 0 takes the country's first", 13, 0, {{"GBR", 1, false, 0x0100, 0}, {"GBR", 2, false, 0x0200, 0}}, true, 0x010000},
        {"the receiver's region", 13, 2, {{"GBR", 1, false, 0x0100, 0}, {"GBR", 0, false, 0x0300, 0}, {"GBR", 2, false, 0x0200, 0}}, true, 0x020000},
        {"the region 0 entry", 13, 2, {{"GBR", 1, false, 0x0100, 0}, {"GBR", 0, false, 0x0300, 0}}, true, 0x030000},
        {"a keeping country remembers", 5, 2, {{"DEU", 1, false, 0x0100, 0}, {"DEU", 3, true, 0x0400, 0}}, true, -0x040000},
        {"no entry for the country keeps the earlier one", 5, 0, {{"FRA", 0, false, 0x0100, 0}}, true, -0x040000},
        {"any other becomes unknown", 13, 2, {{"GBR", 1, false, 0x0100, 0}, {"GBR", 3, false, 0x0400, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeKeeper& k = keeper(c.country, c.region);
        lock();
        feed(tot(58505, 0x125100, c.entries));
        ASSERT_TRUE(hubtest::waitFor([&] { return k.state() == TimeKeeper::PAUSED; }));
        EXPECT_EQ(c.known, k.isLocalTimeOffsetKnown());
        if (c.known) {
            DateTime t(58505, 0x120000);
            TimeConversionAmbiguity ambiguity;
            k.convertUTCToLocal(t, ambiguity);
            DateTime expected(58505, 0x120000);
            Clocktime::applyOffset(expected, c.offset);
            EXPECT_EQ(expected, t);
        }
    }
}

// The demo broadcast's TOT (GMT, British Summer Time from 2027-03-28 01:00 UTC announced) under
// TZ Europe/London: the typed local times a timer's checks convert to UTC (a winter evening, the
// night before the change, the hour before it, after it, a summer evening) come out as python's
// zoneinfo gives them for Europe/London; the hour the clocks skip does not exist.
TEST_F(TimeKeeperTest, LocalTimesOfTheDemoBroadcastsOffsetsAreLondonsByZoneinfo) {
    const testsupport::LondonTz london;
    const std::vector<std::array<int, 5>> locals = {
        {2026, 12, 14, 19, 0}, {2026, 12, 31, 23, 30}, {2027, 3, 27, 23, 30}, {2027, 3, 28, 0, 30}, {2027, 3, 28, 2, 30}, {2027, 3, 29, 19, 0}, {2027, 6, 1, 0, 30}};
    const std::vector<unsigned> expected = testsupport::londonUtc(locals);
    ASSERT_EQ(locals.size(), expected.size()) << "python3 zoneinfo";
    TimeKeeper& k = keeper(13);
    lock();
    // 2026-12-14 06:00 UTC; the change on MJD 0xF034 (2027-03-28) at 01:00.
    feed(tot(0xEFCC, 0x060000, {{"GBR", 0, false, 0x0000, 0x0100, 0xF034}}));
    ASSERT_TRUE(hubtest::waitFor([&] { return k.isLocalTimeOffsetKnown(); }));
    for (size_t i = 0; i < locals.size(); ++i) {
        const std::array<int, 5>& l = locals[i];
        DateTime t(unsigned(l[0]), unsigned(l[1] - 1), unsigned(l[2] - 1), unsigned(l[3]), unsigned(l[4]), 0u);
        TimeConversionStatus status = CONVERSION_ORDINARY;
        k.convertLocalToUTC(t, status, AMBIGUITY_NONE);
        EXPECT_EQ(expected[i], t.cTime32()) << l[2] << "/" << l[1] << "/" << l[0] << " " << l[3] << ":" << l[4];
        EXPECT_NE(CONVERSION_NONEXISTENT, status) << i;
        TimeConversionAmbiguity ambiguity;
        k.convertUTCToLocal(t, ambiguity);
        EXPECT_EQ(unsigned(l[3]), t.hour()) << "and back: " << i;
    }
    DateTime skipped(2027u, 2u, 27u, 1u, 30u, 0u);
    TimeConversionStatus status = CONVERSION_ORDINARY;
    k.convertLocalToUTC(skipped, status, AMBIGUITY_NONE);
    EXPECT_EQ(CONVERSION_NONEXISTENT, status) << "01:30 on 28 March 2027 is skipped";
}

namespace {

// 2019-01-22 12:51:00 UTC.
const unsigned kBase = 1548161460u;
// The UK at +00:00 with the change to +01:00 announced for 2019-03-31 01:00 UTC.
const std::vector<Offset> kUk = {{"GBR", 0, false, 0x0000, 0x0100}};

// A TOT (or, with no entries, a TDT) carrying the UTC seconds.
Bytes timeSection(unsigned utc, const std::vector<Offset>* entries) {
    auto bcd = [](unsigned v) { return (v / 10) << 4 | v % 10; };
    unsigned short mjd = static_cast<unsigned short>(40587 + utc / 86400);
    unsigned s = utc % 86400;
    unsigned time = bcd(s / 3600) << 16 | bcd(s / 60 % 60) << 8 | bcd(s % 60);
    return entries != nullptr ? tot(mjd, time, *entries) : tdt(mjd, time);
}

class TimeKeeperStates : public TimeKeeperTest {
protected:
    bool reaches(TimeKeeper::State state) {
        return hubtest::waitFor([&] { return m_keeper->state() == state; }, 30000);
    }
    // Feeds a TOT that the keeper takes: it pauses acquisition.
    void feedTot(unsigned utc, const std::vector<Offset>& entries) {
        feed(timeSection(utc, &entries));
        ASSERT_TRUE(reaches(TimeKeeper::PAUSED));
    }
    // n timer messages in the pause: n - 1 with the acquisition timer's id (nothing moves), then
    // the pause timer's, which starts acquisition again.
    void timerMessages(unsigned n) {
        for (unsigned i = 1; i < n; ++i) m_keeper->timeout(TimeKeeper::ACQUISITION_TIMER);
        m_keeper->timeout(TimeKeeper::PAUSE_TIMER);
        ASSERT_TRUE(reaches(TimeKeeper::ACQUIRING));
    }
};

}  // namespace

// With auto-update off, broadcast time is known but sets neither the clock nor the time
// observer; a time the user sets does both, auto-update or not, and makes broadcast time unknown.
TEST_F(TimeKeeperStates, AutoUpdateDecidesWhetherBroadcastTimeSetsTheClock) {
    struct Case {
        const char* what;
        bool autoUpdate;
        bool fromTot;
    } cases[] = {{"TDT, auto-update on", true, false},
                 {"TOT, auto-update on", true, true},
                 {"TDT, auto-update off", false, false},
                 {"TOT, auto-update off", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat_reset_time_of_day();
        TimeKeeper& k = keeper(13);
        TimeRecorder times;
        k.attach(times);
        k.enableCurrentDateTimeAutoUpdate(c.autoUpdate);
        EXPECT_EQ(c.autoUpdate, k.isCurrentDateTimeAutoUpdateEnabled());
        lock();
        feed(timeSection(kBase, c.fromTot ? &kUk : nullptr));
        EXPECT_TRUE(k.isBroadcastTimeKnown());
        EXPECT_EQ(c.autoUpdate, plat_time_of_day_was_set());
        EXPECT_EQ(c.autoUpdate ? 1 : 0, times.times.load());
        if (c.autoUpdate) {
            EXPECT_LT(plat_time_of_day() - kBase, 120u) << "the virtual clock runs on from the time set";
        }

        const unsigned userTime = kBase + 86400;
        k.setCurrentDateTime(DateTime(userTime));
        EXPECT_TRUE(plat_time_of_day_was_set());
        EXPECT_LT(plat_time_of_day() - userTime, 120u);
        EXPECT_EQ(c.autoUpdate ? 2 : 1, times.times.load());
        EXPECT_FALSE(k.isBroadcastTimeKnown());
        k.detach(times);
    }
}

// With the override on, the TOT's entries are ignored and the user's offset stays; the TOT's UTC
// still sets the clock.
TEST_F(TimeKeeperStates, TheOverrideKeepsTheUsersOffsetAndTheTotStillSetsTheClock) {
    TimeKeeper& k = keeper(13);
    k.overrideOffsetFromUTC(true);
    k.setOffsetFromUTC(0x023000);
    lock();
    feedTot(kBase, {{"GBR", 0, false, 0x0100, 0x0200}});
    EXPECT_LT(plat_time_of_day() - kBase, 120u);
    DateTime t(kBase);
    TimeConversionAmbiguity ambiguity;
    k.convertUTCToLocal(t, ambiguity);
    EXPECT_EQ(kBase + 2 * 3600 + 30 * 60, t.cTime32());
}

// An analogue tune cancels the filter; the next timer message parks the keeper in state 7, and
// a digital lock sends it back to acquiring.
TEST_F(TimeKeeperStates, AnAnalogueTuneWaitsInStateSevenUntilADigitalLock) {
    TimeKeeper& k = keeper(13);
    lock();
    EXPECT_TRUE(k.sectionPool().filterExist(0x14, -1, -1));
    k.tuneStarted(kAnalogue, m_tuner);
    EXPECT_FALSE(k.sectionPool().filterExist(0x14, -1, -1));
    k.timeout(TimeKeeper::ACQUISITION_TIMER);
    ASSERT_TRUE(reaches(TimeKeeper::ANALOGUE));
    k.lockSucceeded(kHere, VectorRazidud_uint8(), m_tuner);
    ASSERT_TRUE(reaches(TimeKeeper::ACQUIRING));
    EXPECT_TRUE(k.sectionPool().filterExist(0x14, -1, -1));
}

// A lock lost during the pause: the next timer message returns the keeper to unlocked, and the
// lock regained starts acquisition.
TEST_F(TimeKeeperStates, ALockLostInThePauseReturnsToUnlockedAtTheNextTimerMessage) {
    TimeKeeper& k = keeper(13);
    lock();
    feedTot(kBase, kUk);
    k.lostLock(kHere, m_tuner);
    k.timeout(TimeKeeper::PAUSE_TIMER);
    ASSERT_TRUE(reaches(TimeKeeper::UNLOCKED));
    k.lockSucceeded(kHere, VectorRazidud_uint8(), m_tuner);
    ASSERT_TRUE(reaches(TimeKeeper::ACQUIRING));
}

// A search locks one multiplex after another: a lock lost while acquiring closes the filter, and
// the next lock sets it again at once (no timer message between), so that the next multiplex's
// TDT gives the time.
TEST_F(TimeKeeperStates, ALockRegainedWhileAcquiringFiltersAgainAtOnce) {
    // The acquisition timer (32 s) stands still: it is not what sets the filter again.
    HeldTimerClock timers;
    TimeKeeper& k = keeper(13);
    lock();
    ASSERT_TRUE(k.sectionPool().filterExist(0x14, -1, -1));
    for (int multiplex = 0; multiplex < 3; ++multiplex) {
        SCOPED_TRACE(multiplex);
        k.lostLock(kHere, m_tuner);
        EXPECT_FALSE(k.sectionPool().filterExist(0x14, -1, -1));
        k.lockSucceeded(kHere, VectorRazidud_uint8(), m_tuner);
        // The keeper sets the filter in its request state and reaches acquiring just after.
        EXPECT_TRUE(hubtest::waitFor([&] {
            return k.sectionPool().filterExist(0x14, -1, -1) && k.state() == TimeKeeper::ACQUIRING;
        })) << "filtering again, state " << k.state();
    }
    EXPECT_FALSE(k.isBroadcastTimeKnown());
    feed(timeSection(kBase, nullptr));
    EXPECT_TRUE(k.isBroadcastTimeKnown());
    EXPECT_LT(plat_time_of_day() - kBase, 120u);
}

// A new current offset is written at once; a TOT that moves only the announced change is
// written once 1440 timer messages have passed since the last write.
TEST_F(TimeKeeperStates, AChangedAnnouncementAloneIsWrittenAfter1440TimerMessages) {
    keeper(13);
    lock();
    int writes = m_storage.writes;
    feedTot(kBase, kUk);
    ASSERT_EQ(writes + 1, m_storage.writes) << "the current offset became known";
    writes = m_storage.writes;
    const std::vector<Offset> moved = {{"GBR", 0, false, 0x0000, 0x0100, 0xE4CE}};  // the change a day later
    unsigned sent = 0;
    while (sent < 1400) {
        unsigned n = std::min(200u, 1400 - sent);
        ASSERT_NO_FATAL_FAILURE(timerMessages(n));
        sent += n;
        ASSERT_NO_FATAL_FAILURE(feedTot(kBase, moved));
        EXPECT_EQ(writes, m_storage.writes) << "after " << sent << " timer messages";
    }
    ASSERT_NO_FATAL_FAILURE(timerMessages(1440 - sent));
    ASSERT_NO_FATAL_FAILURE(feedTot(kBase, moved));
    EXPECT_EQ(writes + 1, m_storage.writes) << "after 1440 timer messages";
    ASSERT_NO_FATAL_FAILURE(timerMessages(1));
    ASSERT_NO_FATAL_FAILURE(feedTot(kBase, moved));
    EXPECT_EQ(writes + 1, m_storage.writes) << "nothing new to write";
}

// After a restart, the first periodic write comes when broadcast time is 6 minutes or more from
// the stored UTC; later ones an hour apart.
TEST_F(TimeKeeperStates, TheFirstPeriodicWriteComesAtSixMinutesAndLaterOnesHourly) {
    keeper(13);
    lock();
    ASSERT_NO_FATAL_FAILURE(feedTot(kBase, kUk));  // the offset is written with the TOT's time
    TimeKeeper& k = keeper(13);                     // the receiver starts again on that record
    EXPECT_EQ(kBase, k.getStoredUTC().cTime32());
    lock();
    struct Step {
        unsigned minutes;
        bool written;
    } steps[] = {{5, false}, {6, true}, {11, false}, {65, false}, {66, true}, {70, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.minutes) + " minutes after the stored time");
        int writes = m_storage.writes;
        ASSERT_NO_FATAL_FAILURE(feedTot(kBase + s.minutes * 60, kUk));
        EXPECT_EQ(s.written ? writes + 1 : writes, m_storage.writes);
        ASSERT_NO_FATAL_FAILURE(timerMessages(1));
    }
    EXPECT_EQ(kBase + 66 * 60, k.getStoredUTC().cTime32());
}

// The keeper's thread counts the hold-off down on every timer message while a control API call
// reprocesses the cached TOT on its own thread, which sets the counter on every change of offset.
TEST_F(TimeKeeperStates, TimerMessagesAndAReprocessedTotShareTheHoldOff) {
    TimeKeeper& k = keeper(13);
    lock();
    feedTot(kBase, {{"GBR", 0, false, 0x0000, 0x0100}, {"FRA", 0, false, 0x0100, 0x0200}});
    std::atomic<bool> timersDone(false);
    std::thread timers([&] {
        for (int i = 0; i < 3000; ++i) k.timeout(99);  // an id that moves no state
        timersDone = true;
    });
    int changes = 0;
    while (!timersDone.load() || changes < 200) {
        k.setCountry(changes % 2 == 0 ? 4 : 13);  // each country its own offset: written each time
        ++changes;
    }
    timers.join();
    k.setCountry(4);
    DateTime t(kBase);
    TimeConversionAmbiguity ambiguity;
    k.convertUTCToLocal(t, ambiguity);
    EXPECT_EQ(kBase + 3600, t.cTime32()) << "France's entry of the cached TOT";
}
