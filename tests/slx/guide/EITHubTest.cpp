// The EIT hub over the simulated demux: the filters each combined mask asks for, sections
// stopped before the cache, the second tuner's pool, client slots, the UI suspension, a section
// with a bad CRC, and (with the real cache) the clients hearing of a section whose third entry
// is invalid.
#include "slx/acquisition/FilterBank.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/RawEITSection.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/selection/TunerCollection.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/guide/GuideTestSupport.h"
#include "tests/support/EitCacheStub.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using eitwriter::Bytes;

// Accepts whatever section the hub hands over and notes its table id. The hub's thread writes
// while the test body polls, so the lists are touched under the mutex and handed out as copies.
class RecordingCache : public testsupport::EitCacheStub {
public:
    bool update(const RawEITSection& section, EITEventTimeRange& changed, int) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        tables.push_back(section.tid());
        // A fixed, recognisable range: a client that later reports (1, 2) must have received what
        // the cache filled in. Returning true reports the section as a change.
        changed = EITEventTimeRange(1, 2);
        return true;
    }
    void clear() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++clears;
    }
    std::vector<unsigned> seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return tables;
    }
    int clearCount() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return clears;
    }

private:
    std::mutex m_mutex;
    std::vector<unsigned> tables;
    int clears = 0;
};

class RecordingClient : public EITHub::Client {
public:
    void update(const RawEITSection& section, const EITEventTimeRange& changed) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Both lists grow under one lock, so a test that has seen one table id can read
        // changes()[0] without a further wait.
        tables.push_back(section.tid());
        ranges.push_back(changed);
    }
    std::vector<unsigned> seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return tables;
    }
    std::vector<EITEventTimeRange> changes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return ranges;
    }

private:
    std::mutex m_mutex;
    std::vector<unsigned> tables;
    std::vector<EITEventTimeRange> ranges;
};

Bytes sectionOf(unsigned tid, unsigned version = 1) {
    return eitwriter::section(tid, guidetest::eitService(0), version, 0, 0, 0, tid,
                              {eitwriter::entry(guidetest::event(1, guidetest::DAY, 600))});
}

// The hub's thread calls its cache and clients until the hub stops. A test's cache and
// clients are locals, so the hub must stop before they go: this guard, declared after
// them, stops it at the end of the test body.
class StopsHubAtEnd {
public:
    // Keeps a reference to the fixture's pointer, not to the hub itself, so a test may reset the
    // hub earlier; the destructor then resets an empty pointer, which does nothing.
    explicit StopsHubAtEnd(std::unique_ptr<EITHub>& hub) : m_hub(hub) {}
    ~StopsHubAtEnd() { m_hub.reset(); }

private:
    std::unique_ptr<EITHub>& m_hub;
};

class EITHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        // The demux is one shared instance, so it is reset before the bank is initialised to keep
        // one test's state out of the next.
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
    }
    void TearDown() override {
        // The hub goes before the timer service is terminated. After a test whose guard has
        // already stopped it, this reset does nothing.
        m_hub.reset();
        QuoltTimerTerminate();
    }
    // Without a second bank the hub gets a null pointer and works with the first bank alone. The
    // cache must outlive the hub, which calls it from its own thread.
    void start(AnyEITCache& cache, AnyFilterBank* second = nullptr) {
        m_hub.reset(new EITHub(m_bank, second, cache, nullptr));
        ASSERT_TRUE(m_hub->initialise());
    }
    void lock() { m_hub->lockSucceeded(TransportStreamAddress(21), VectorRazidud_uint8(), m_tuner); }
    void feed(const Bytes& section) { m_feeder.feed(0x12, section, m_hub->pool(0)); }
    // A tid of -1 asks for the filter that takes the whole PID; a real table id asks for a filter
    // on that table.
    bool filters(unsigned tuner, int tid) const { return m_hub->pool(tuner).filterExist(0x12, tid, -1); }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    sihubtest::IndexTuner m_tuner;
    sihubtest::Feeder m_feeder;
    // Declared last, so it is destroyed before the bank, tuner and feeder above it.
    std::unique_ptr<EITHub> m_hub;
};

TEST_F(EITHubTest, MaskOneFiltersPresentFollowingActualOnly) {
    RecordingCache cache;
    start(cache);
    RecordingClient client;
    StopsHubAtEnd stops(m_hub);
    m_hub->registerForEventUpdates(client, EITHub::PF_ACTUAL);
    EXPECT_EQ(0u, m_hub->pool(0).entryCount()) << "suspended until the first lock";
    lock();
    EXPECT_TRUE(filters(0, 0x4E));
    EXPECT_EQ(1u, m_hub->pool(0).entryCount());
    // The unwanted table goes first. Had it passed the filter, it would have been recorded ahead
    // of 0x4E, so once 0x4E arrives its absence means something.
    feed(sectionOf(0x4F));
    feed(sectionOf(0x4E));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.seen().size() == 1; }));
    EXPECT_EQ(std::vector<unsigned>{0x4E}, cache.seen()) << "the demux filters table 0x4E alone";
    EXPECT_EQ(EITEventTimeRange(1, 2), client.changes()[0]) << "the range the cache filled in";
}

TEST_F(EITHubTest, MaskThreeFiltersTheWholePidAndScheduleStopsBeforeTheCache) {
    RecordingCache cache;
    start(cache);
    RecordingClient client;
    StopsHubAtEnd stops(m_hub);
    m_hub->registerForEventUpdates(client, EITHub::PF_ACTUAL | EITHub::PF_OTHER);
    lock();
    EXPECT_TRUE(filters(0, -1));
    // All four tables pass the whole-PID filter, so it is the hub that drops schedule tables 0x50
    // and 0x60. A present/following table comes last, so both schedule sections have gone in
    // before the client's second update, and the cache sees 0x4F then 0x4E.
    for (unsigned tid : {0x50u, 0x4Fu, 0x60u, 0x4Eu}) feed(sectionOf(tid));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.seen().size() == 2; }));
    EXPECT_EQ((std::vector<unsigned>{0x4F, 0x4E}), cache.seen());
}

TEST_F(EITHubTest, TheSecondTunersPoolTakesEveryTableAndClientsAreFourWithTheirFirstMasks) {
    // Declared before the guard, so this bank is still alive when the hub stops.
    FilterBank second(ZAZ_SOURCE_RECORDING_PLAYBACK);
    ASSERT_TRUE(second.initialise());
    RecordingCache cache;
    start(cache, &second);
    ASSERT_TRUE(m_hub->hasSecondPool());
    lock();
    EXPECT_TRUE(filters(1, -1)) << "with no client at all";
    EXPECT_EQ(0u, m_hub->pool(0).entryCount()) << "mask 0 sets no primary filter";

    RecordingClient a, b, c, d, e;
    StopsHubAtEnd stops(m_hub);
    m_hub->registerForEventUpdates(a, EITHub::PF_ACTUAL);
    m_hub->registerForEventUpdates(a, EITHub::SCHEDULE_ACTUAL);
    EXPECT_EQ(EITHub::PF_ACTUAL, m_hub->combinedMask()) << "a re-registration keeps the first mask";
    EXPECT_TRUE(filters(0, 0x4E));
    m_hub->registerForEventUpdates(b, EITHub::PF_OTHER);
    m_hub->registerForEventUpdates(c, EITHub::PF_OTHER);
    m_hub->registerForEventUpdates(d, EITHub::PF_OTHER);
    // Clients a to d fill the four slots, so this call leaves the schedule bit out of the combined
    // mask.
    m_hub->registerForEventUpdates(e, EITHub::SCHEDULE_OTHER);
    EXPECT_EQ(EITHub::PF_ACTUAL | EITHub::PF_OTHER, m_hub->combinedMask()) << "a fifth client is refused";
    // Client e holds no slot, so removing it must change nothing; removing b is what frees one.
    // PF_OTHER stays in the mask afterwards because c and d still ask for it.
    m_hub->deregisterFromEventUpdates(e);
    m_hub->deregisterFromEventUpdates(b);
    m_hub->registerForEventUpdates(e, EITHub::SCHEDULE_OTHER);
    EXPECT_EQ(EITHub::PF_ACTUAL | EITHub::PF_OTHER | EITHub::SCHEDULE_OTHER, m_hub->combinedMask());

    // The roles swap: tuner 1's pool now follows the combined mask, while tuner 0's takes every
    // table whatever the clients want.
    m_hub->setFilterBankToUseForSectionAcquisition(1);
    EXPECT_TRUE(filters(1, -1));
    EXPECT_TRUE(filters(0, -1)) << "tuner 0's pool is now the secondary one";
    m_hub->deregisterFromEventUpdates(a);
    m_hub->deregisterFromEventUpdates(c);
    m_hub->deregisterFromEventUpdates(d);
    m_hub->deregisterFromEventUpdates(e);
}

TEST_F(EITHubTest, SuspendedByTheUiItStaysSuspendedThroughLocksAndResumes) {
    RecordingCache cache;
    start(cache);
    RecordingClient client;
    StopsHubAtEnd stops(m_hub);
    m_hub->registerForEventUpdates(client, EITHub::PF_ACTUAL);
    lock();
    ASSERT_TRUE(filters(0, 0x4E));
    EXPECT_TRUE(m_hub->suspendActivityByUI());
    EXPECT_TRUE(m_hub->pool(0).isSuspended());
    // Neither a new lock nor the ordinary resume may lift a suspension made by the UI;
    // resumeActivityByUI alone does so in this sequence.
    lock();
    m_hub->resumeActivity();
    EXPECT_TRUE(m_hub->pool(0).isSuspended());
    EXPECT_EQ(0u, m_hub->pool(0).entryCount());
    m_hub->resumeActivityByUI();
    EXPECT_FALSE(m_hub->pool(0).isSuspended());
    // The filter is back without another lock or registration, so the hub rebuilt it from the mask
    // it had kept.
    EXPECT_TRUE(filters(0, 0x4E));
    // Losing the lock suspends the pool as well, but this kind of suspension ends with the next
    // lock.
    m_hub->lostLock(TransportStreamAddress(21), m_tuner);
    EXPECT_TRUE(m_hub->pool(0).isSuspended());
    m_hub->tuneStarted(TransportStreamAddress(22), m_tuner);
    lock();
    EXPECT_TRUE(filters(0, 0x4E));
    m_hub->clearCache();
    // Polled, because the clear may run on the hub's thread after clearCache has returned.
    EXPECT_TRUE(hubtest::waitFor([&] { return cache.clearCount() == 1; }));
}

TEST_F(EITHubTest, TheCapturesSectionWithABadCrcNeverReachesTheCache) {
    std::vector<testsupport::TsSection> sections =
        testsupport::reassembleSections(testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/fr-dvbt-r4-si-epg.ts"), {0x12});
    // These point into sections, which must stay alive and unchanged until both have been fed.
    const Bytes* bad = nullptr;
    const Bytes* good = nullptr;
    for (const testsupport::TsSection& s : sections) {
        RawEITSection raw(s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
        // Both picks share table and service, so the 0x4E filter treats them alike and the CRC
        // decides which gets through.
        if (raw.tid() != 0x4E || raw.serviceId() != 1046) continue;
        if (!raw.crcCheckPasses() && raw.version() == 9 && bad == nullptr) bad = &s.bytes;
        if (raw.crcCheckPasses() && good == nullptr) good = &s.bytes;
    }
    ASSERT_NE(nullptr, bad);
    ASSERT_NE(nullptr, good);
    RecordingCache cache;
    start(cache);
    RecordingClient client;
    StopsHubAtEnd stops(m_hub);
    m_hub->registerForEventUpdates(client, EITHub::PF_ACTUAL);
    lock();
    // The bad section goes first, so by the time the good one reaches the cache the bad one has
    // had its turn. The cache records table ids, which are equal here, so the count is what tells
    // them apart.
    feed(*bad);
    feed(*good);
    ASSERT_TRUE(hubtest::waitFor([&] { return cache.seen().size() >= 1; }));
    EXPECT_EQ(1u, cache.seen().size()) << "only the good section";
}

TEST_F(EITHubTest, ASectionWhoseThirdEntryIsInvalidStoresTwoEventsAndTheClientsHearOfThem) {
    std::unique_ptr<CommonServiceList> list = guidetest::serviceList(3);
    guidetest::FakeTimeKeeper clock;
    TunerCollection tuners;
    NullChannelAccessFilter filter;
    NullHomeMultiplexSeeker seeker;
    guidetest::EmptyNITs nits;
    // The cache is built on the locals above it, so it is declared after them and destroyed before
    // them.
    EITCache cache(tuners, filter, *list, clock, nits, 5242880, 1, seeker);
    ASSERT_TRUE(cache.initialise(nullptr, nullptr));
    cache.serviceListChanged();
    start(cache);
    RecordingClient client;
    StopsHubAtEnd stops(m_hub);
    m_hub->registerForEventUpdates(client, EITHub::SCHEDULE_ACTUAL);
    lock();

    using guidetest::DAY;
    Bytes third = eitwriter::entry(guidetest::event(3, DAY + 7200, 3600));
    // An entry starts with two bytes of event id and two of date, which puts the BCD start hour at
    // index 4. It is changed before the section is assembled, so the section is built from the
    // altered bytes.
    third[4] = 0x24;  // start hours 24: an invalid entry
    // Event 4 is well formed but follows the invalid entry. Reading stops at the third entry, so
    // events 1 and 2 alone are stored.
    Bytes section = eitwriter::section(0x50, guidetest::eitService(1), 1, 0, 0, 0, 0x50,
                                       {eitwriter::entry(guidetest::event(1, DAY, 3600)), eitwriter::entry(guidetest::event(2, DAY + 3600, 3600)),
                                        third, eitwriter::entry(guidetest::event(4, DAY + 10800, 3600))});
    feed(section);
    ASSERT_TRUE(hubtest::waitFor([&] { return client.seen().size() == 1; }));
    // The range runs from the start of event 1 to the end of event 2: DAY + 3600 + 3600 = DAY +
    // 7200.
    EXPECT_EQ(EITEventTimeRange(DAY, DAY + 7200), client.changes()[0]);
    AnyEITCache::EventRecords events;
    // The window covers a whole day from DAY, so event 4 at DAY + 10800 would be returned had it
    // been stored.
    EXPECT_TRUE(cache.querySchedule(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 1, DateTime(DAY), 86400, events));
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(1u, events[0].eventId());
    EXPECT_EQ(2u, events[1].eventId());
    m_hub.reset();
}

}  // namespace
