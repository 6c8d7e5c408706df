// The EIT cache and its parts: limits, settings and languages of the cache; the banks' sizes;
// the section handler's replacement rules; the trim, parse and replacement strategies; the
// window keeper. The parts are wired as the cache wires them, over a timer manager the tests fire.
#include "slx/guide/EITCache.h"
#include "slx/guide/EITSectionHandler.h"
#include "slx/guide/RamEITNowNextEventBank.h"
#include "slx/guide/RamEITScheduleEventBank.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/StandardEITEventParseStrategy.h"
#include "slx/guide/StandardEITEventReplacementStrategy.h"
#include "slx/guide/StandardEITEventTrimStrategy.h"
#include "slx/guide/StandardEITEventWindowKeeper.h"
#include "slx/guide/AnyEITEventWindowObserver.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "slx/tables/EventWindow.h"
#include "tests/slx/guide/GuideTestSupport.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eitwriter::Bytes;
using guidetest::DAY;
using testsection::operator+;

// ---- the cache itself ----

class EITCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        // The cache goes before the timers are terminated, so it does not outlive the timer
        // service that was started ahead of it.
        m_cache.reset();
        QuoltTimerTerminate();
    }
    // A reference from an earlier call dies with the next one, because the fixture owns a single
    // cache.
    EITCache& make(unsigned limit = 5242880) {
        m_cache.reset(new EITCache(m_tuners, m_filter, *m_list, m_clock, m_nits, limit, 1, m_seeker));
        return *m_cache;
    }

    std::unique_ptr<CommonServiceList> m_list = guidetest::serviceList(10);
    guidetest::FakeTimeKeeper m_clock;
    TunerCollection m_tuners;
    NullChannelAccessFilter m_filter;
    NullHomeMultiplexSeeker m_seeker;
    guidetest::EmptyNITs m_nits;
    std::unique_ptr<EITCache> m_cache;
};

TEST_F(EITCacheTest, MemoryLimitSettingsAndLanguages) {
    EITCache& cache = make();
    // The constructor keeps nine tenths of the limit it is given: 5242880 × 0.9 = 4718592.
    // setCacheMemoryLimit below takes its value whole, so the same number then reads back
    // unchanged.
    EXPECT_EQ(4718592u, cache.memoryLimit());
    EventCacheSettings settings;
    EXPECT_FALSE(cache.applySettings(settings)) << "before initialise";
    // The cast just supplies a pointer that is not null. The object is no service provider, so
    // initialise has to refuse before it uses it, and the later call with two nulls shows that the
    // refusal does not block a new attempt.
    EXPECT_FALSE(cache.initialise(nullptr, reinterpret_cast<AnyEPGServiceProvider*>(&m_seeker)));
    EXPECT_FALSE(cache.isRunning()) << "no thread started";
    ASSERT_TRUE(cache.initialise(nullptr, nullptr));
    EXPECT_EQ(0, EITCache::currentSize() - static_cast<int>(cache.size()));
    cache.setCacheMemoryLimit(5242880);
    EXPECT_EQ(5242880u, cache.memoryLimit());
    // The basic field 2 is not among the full fields 1, and the pair is refused. In the second
    // pair 1 is one of the bits of 767, and it is accepted.
    settings.fullEventFields = 1;
    settings.basicEventFields = 2;
    EXPECT_FALSE(cache.applySettings(settings));
    settings.fullEventFields = 767;
    settings.basicEventFields = 1;
    EXPECT_TRUE(cache.applySettings(settings));

    cache.setCountry(4);  // France
    ArrayOfLanguageCode twelve;
    const char* codes[] = {"eng", "ger", "ita", "spa", "por", "dut", "swe", "dan", "fin", "nor", "pol", "cze"};
    for (const char* c : codes) twelve.push_back(LanguageCode(c));
    // Nine languages are kept at most: the first eight of the twelve, eng to dan, and then French
    // for the country. An empty list still leaves one language.
    cache.setEventLanguages(twelve);
    ArrayOfLanguageCode kept = cache.eventLanguages();
    ASSERT_EQ(9u, kept.size());
    EXPECT_TRUE(kept[7] == LanguageCode("dan"));
    EXPECT_TRUE(kept[8] == LanguageCode("fre")) << "the country's main language last";
    cache.setEventLanguages(ArrayOfLanguageCode());
    ASSERT_EQ(1u, cache.eventLanguages().size());

    cache.setTuningAllowed(true, 1);
    // Tuner numbers that do not fit are ignored without an error: 7 below leaves the tuner to use
    // at 1.
    cache.setTuningAllowed(true, 5);
    EXPECT_TRUE(cache.tuningAllowed(1));
    cache.setTunerToUse(1);
    cache.setTunerToUse(7);
    EXPECT_EQ(1, cache.tunerToUse());
}

TEST_F(EITCacheTest, SectionsAreIgnoredUntilTheServiceListFillsTheWindow) {
    EITCache& cache = make();
    ASSERT_TRUE(cache.initialise(nullptr, nullptr));
    // Index 0 picks the present section alone. The following section is not fed, which is why the
    // query for position 1 fails further down.
    Bytes s = eitwriter::presentFollowing(true, guidetest::eitService(2), 1, guidetest::event(1, DAY, 600), guidetest::event(2, DAY + 600, 600))[0];
    RawEITSection raw(s.data(), static_cast<unsigned>(s.size()));
    EITEventTimeRange changed;
    EXPECT_FALSE(cache.update(raw, changed, 0));
    cache.serviceListChanged();
    // The very same section is taken once the window has services. The earlier refusal must not
    // have noted its version, or it would now be skipped as already seen.
    EXPECT_TRUE(cache.update(raw, changed, 0));
    EXPECT_EQ(EITEventTimeRange(DAY, DAY + 600), changed);
    EITEventRecord present;
    ASSERT_TRUE(cache.queryPresentFollowing(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 2, present, 0));
    EXPECT_EQ(1u, present.eventId());
    EXPECT_FALSE(cache.queryPresentFollowing(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 2, present, 1));
    EXPECT_TRUE(cache.queryPresentFollowingForId(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 2, 1, present));
    EXPECT_FALSE(cache.queryPresentFollowing(guidetest::ONID, 99, guidetest::FIRST_SID + 2, present, 0)) << "outside the window";
    EXPECT_EQ(static_cast<int>(cache.size()), currentEITCacheSize());
    cache.clear();
    EXPECT_FALSE(cache.queryPresentFollowing(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 2, present, 0));
}

// ---- banks ----

TEST(EITBanks, FreshSizesAndRecordAccounting) {
    RamEITNowNextEventBank nowNext;
    RamEITScheduleEventBank schedule;
    ASSERT_TRUE(nowNext.initialise(10, 2));
    ASSERT_TRUE(schedule.initialise(10));
    EXPECT_EQ(72u, nowNext.size());
    EXPECT_EQ(76u, schedule.size());
    // A bank with no event slots per service is refused.
    EXPECT_FALSE(RamEITNowNextEventBank().initialise(10, 0));

    Bytes loop = testsection::loop(eitwriter::shortEvent("fre", "Name", ""));
    EITEventRecord* a = new EITEventRecord(EITEventKey(1, EITEventTimeRange(100, 200), 4, true));
    a->copyDescriptorList(loop.data());
    // A record counts 28 bytes plus its descriptor loop, including the loop's length field.
    unsigned recordSize = 28 + static_cast<unsigned>(loop.size());
    EXPECT_EQ(recordSize, a->size());
    ASSERT_TRUE(nowNext.storeEvent(3, 0, *a));
    EXPECT_EQ(72u + 8u + recordSize, nowNext.size()) << "a row of two slots and the record";
    EITEventRecord* following = new EITEventRecord(EITEventKey(2, EITEventTimeRange(200, 300), 5, true));
    // The present event has version 4 and this following one version 5. Storing it drops the
    // present one, so the row never pairs events of two versions. What remains is 72 + 8 for the
    // row + 28 for a record without descriptors.
    ASSERT_TRUE(nowNext.storeEvent(3, 1, *following));
    EXPECT_EQ(nullptr, nowNext.getEvent(3, 0)) << "a following event of a new version drops the old present one";
    EXPECT_EQ(72u + 8u + 28u, nowNext.size());
    EXPECT_FALSE(nowNext.storeEvent(3, 2, *new EITEventRecord())) << "a p/f section numbered 2";
    EXPECT_EQ(nullptr, nowNext.getEvent(3, 2));

    EITEventRecord* s1 = new EITEventRecord(EITEventKey(1, EITEventTimeRange(100, 200), 1, true));
    ASSERT_TRUE(schedule.storeEvent(0, *s1));
    // The first event of a service adds a list of 16 bytes, a node of 12 and a record of 28, so
    // the bank grows from 76 to 132. Clearing brings it to 92.
    EXPECT_EQ(76u + 16u + 12u + 28u, schedule.size());
    schedule.clear();
    EXPECT_EQ(76u + 16u, schedule.size()) << "a cleared list keeps its 16 bytes";
    // The number of services is the same as before, yet the call drops the empty lists too and
    // returns the bank to its fresh size.
    schedule.changeNumberOfServices(10);
    EXPECT_EQ(76u, schedule.size());
}

TEST(EITBanks, ScheduleKeyReplacementNeedsTheExactRangeAndNoLowerState) {
    RamEITScheduleEventBank bank;
    ASSERT_TRUE(bank.initialise(1));
    EITEventKey key(1, EITEventTimeRange(100, 200), 1, true);
    key.setState(EVENT_FULL);
    ASSERT_TRUE(bank.storeEvent(0, *new EITEventRecord(key)));
    unsigned size = bank.size();
    // One second more at the end is enough to refuse the swap, since a key may replace another
    // just for the identical range.
    EITEventKey longer(1, EITEventTimeRange(100, 201), 2, true);
    longer.setState(EVENT_FULL);
    EXPECT_FALSE(bank.replaceEventKey(0, longer));
    EITEventKey lower(1, EITEventTimeRange(100, 200), 2, true);
    // A basic key over a full record would misstate the descriptors the record still holds, so the
    // lower state is refused even with a newer version.
    lower.setState(EVENT_BASIC);
    EXPECT_FALSE(bank.replaceEventKey(0, lower));
    EITEventKey same(1, EITEventTimeRange(100, 200), 2, true);
    same.setState(EVENT_FULL);
    EXPECT_TRUE(bank.replaceEventKey(0, same));
    // The swap changes the key in place, so no bytes are added or released.
    EXPECT_EQ(size, bank.size());
}

TEST(EITEventRecordList, AnEventOverlappingTwoReplacesBoth) {
    EITEventRecordList list;
    list.addEvent(new EITEventRecord(EITEventKey(1, EITEventTimeRange(100, 200), 0, true)));
    list.addEvent(new EITEventRecord(EITEventKey(2, EITEventTimeRange(200, 300), 0, true)));
    list.addEvent(new EITEventRecord(EITEventKey(4, EITEventTimeRange(400, 500), 0, true)));
    // Added last but earliest in time: the walk below yields it first, because the list is ordered
    // by start time and not by insertion.
    list.addEvent(new EITEventRecord(EITEventKey(0, EITEventTimeRange(0, 50), 0, true)));
    EXPECT_EQ(16u + 4 * 40u, list.size());
    // 150-250 overlaps 100-200 and 200-300. Those two could stand side by side because ranges that
    // merely touch do not overlap. Four nodes become three, at 40 bytes each: 12 for the node and
    // 28 for the record.
    list.addEvent(new EITEventRecord(EITEventKey(3, EITEventTimeRange(150, 250), 0, true)));
    EXPECT_EQ(16u + 3 * 40u, list.size()) << "two nodes out, one in";
    std::vector<unsigned> ids;
    EITEventRecordListIterator it = list.iterator();
    while (EITEventRecord* r = it.next()) ids.push_back(r->eventId());
    EXPECT_EQ((std::vector<unsigned>{0, 3, 4}), ids);
    EITEventRecordListIterator none;
    // Event 3 ends at 250 and event 4 starts at 400, so 300-400 lies in the gap. Touching the
    // start of event 4 is not an intersection.
    EXPECT_FALSE(list.findEvents(EITEventTimeRange(300, 400), 1, none));
    ASSERT_TRUE(list.findEvents(EITEventTimeRange(0, 1000), 1, none));
}

// A search by intersecting range finds what a walk over every node from the cursor on, then from
// the head, finds: the first intersecting event in that order, wherever the cursor stands.
TEST(EITEventRecordList, RangeSearchFindsTheFirstIntersectingEventFromTheCursorOnThenFromTheHead) {
    // The list has both neighbours that touch, at 200 and 500, and gaps, at 300-400 and 650-700.
    // The ranges asked for fall in the gaps, touch edges, reach one second into an event or span
    // several.
    const std::vector<EITEventTimeRange> stored = {EITEventTimeRange(100, 200), EITEventTimeRange(200, 300), EITEventTimeRange(400, 500),
                                                   EITEventTimeRange(500, 650), EITEventTimeRange(700, 800)};
    const std::vector<EITEventTimeRange> asked = {EITEventTimeRange(150, 450), EITEventTimeRange(300, 400), EITEventTimeRange(0, 100),
                                                  EITEventTimeRange(650, 700), EITEventTimeRange(640, 710), EITEventTimeRange(0, 0xFFFFFFFFu),
                                                  EITEventTimeRange(799, 900), EITEventTimeRange(0, 101), EITEventTimeRange(450, 460)};
    EITEventRecordList list;
    for (size_t i = 0; i < stored.size(); ++i) {
        list.addEvent(new EITEventRecord(EITEventKey(static_cast<unsigned short>(i + 1), stored[i], 0, true)));
    }
    for (size_t cursor = 0; cursor < stored.size(); ++cursor) {
        for (const EITEventTimeRange& range : asked) {
            // Ids start at 1, so 0 stands for no match. For 150-450 with the cursor on event 3 the
            // answer is 3, though event 1 intersects too. With the cursor on event 4 the walk
            // passes 4 and 5, wraps to the head and gives 1.
            unsigned expected = 0;
            for (size_t step = 0; step < stored.size() && expected == 0; ++step) {
                size_t i = (cursor + step) % stored.size();
                if (stored[i].intersectsWith(range)) expected = static_cast<unsigned>(i + 1);
            }
            // An event-id search puts the cursor on the event asked for.
            ASSERT_NE(nullptr, list.findEvent(EITEventKey(static_cast<unsigned short>(cursor + 1), EITEventTimeRange(), 0, true),
                                              EITEventKey::SAME_EVENT_ID));
            // Id 99 is not stored, so a hit can come from the range alone.
            const EITEventRecord* found = list.findEvent(EITEventKey(99, range, 0, true), EITEventKey::INTERSECTING_RANGE);
            EXPECT_EQ(expected, found != nullptr ? found->eventId() : 0u)
                << "cursor on event " << cursor + 1 << ", range " << range.cStartTime() << "-" << range.cEndTime();
            EITEventKey rangeAndActual(99, range, 0, true);
            // All stored events carry the actual flag, so the second test cannot alter the answer.
            // It checks that a combined mask gives the same result as the range by itself.
            found = list.findEvent(rangeAndActual, EITEventKey::INTERSECTING_RANGE | EITEventKey::SAME_ACTUAL_FLAG);
            EXPECT_EQ(expected, found != nullptr ? found->eventId() : 0u) << "with a second test in the mask";
        }
    }
    // The events a range query returns and those it removes stop where the range ends.
    EITEventRecordListIterator run;
    ASSERT_TRUE(list.findEvents(EITEventTimeRange(150, 450), EITEventTimeRange::INTERSECTS, run));
    std::vector<unsigned> ids;
    while (EITEventRecord* r = run.next()) ids.push_back(r->eventId());
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), ids);
    // INCLUDES takes events wholly within the range: 2, 3 and 4 fit in 200-650, where event 4 ends
    // exactly on the limit. Event 1 ends at 200 and event 5 starts at 700, so both stay.
    list.removeEventsBetween(EITEventTimeRange(200, 650), EITEventTimeRange::INCLUDES);
    ids.clear();
    EITEventRecordListIterator all = list.iterator();
    while (EITEventRecord* r = all.next()) ids.push_back(r->eventId());
    EXPECT_EQ((std::vector<unsigned>{1, 5}), ids);
}

TEST(ServiceWindow, SloveniaIgnoresTheTransportStreamAndAssignmentKeepsEqualWindows) {
    ServiceWindow window;
    window.addService(ServiceIdentifier(1, 2, 3, 0), 0);
    ServiceIdentifier otherTs(1, 9, 3, 0);
    EXPECT_FALSE(window.includes(otherTs));
    window.setCountry(ServiceWindow::SLOVENIA);
    EXPECT_TRUE(window.includes(otherTs));
    // Ignoring the transport stream applies to the lookup. Removal returns false for an identifier
    // that differs in it.
    EXPECT_FALSE(window.removeService(otherTs));
    window.setSizeLimit(2);
    window.addService(ServiceIdentifier(1, 2, 50, 0), 1);
    // Adding service 3 again makes it the newest, which leaves 50 as the oldest. The limit of 2
    // then pushes out 50 when 97 arrives.
    window.addService(ServiceIdentifier(1, 2, 3, 0), 0);
    EXPECT_EQ(2u, window.size()) << "an existing service moves without removing another";
    window.addService(ServiceIdentifier(1, 2, 97, 0), 2);
    EXPECT_FALSE(window.includes(ServiceIdentifier(1, 2, 50, 0))) << "the oldest went";

    ServiceWindow copy;
    copy.addService(ServiceIdentifier(1, 2, 3, 0), 7);
    copy.addService(ServiceIdentifier(1, 2, 97, 0), 8);
    // The window now holds 3 and then 97. The copy has the same services in the same order, so the
    // assignment leaves it alone and its own index 7 survives. In the reversed one the order
    // differs, and the indexes are taken from the source.
    copy = window;
    EXPECT_EQ(7, copy.serviceIndex(ServiceIdentifier(1, 2, 3, 0))) << "equal services: untouched";
    ServiceWindow reversed;
    reversed.addService(ServiceIdentifier(1, 2, 97, 0), 8);
    reversed.addService(ServiceIdentifier(1, 2, 3, 0), 7);
    reversed = window;
    EXPECT_EQ(0, reversed.serviceIndex(ServiceIdentifier(1, 2, 3, 0))) << "another order: rebuilt";
}

// ---- the parts wired as the cache wires them ----

class Observer : public AnyEITEventWindowObserver {
public:
    void prioritisedWindowChanged() override { ++count; }
    int count = 0;
};

class GuideParts : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.known = true;
        m_clock.now = DAY + 13 * 3600;  // 13:00 UTC
        // The order of these steps is fixed. The keeper has to know the services before the banks
        // can be sized from its window, the trim strategy needs banks and keeper, and the handler
        // needs all of them.
        ASSERT_TRUE(m_keeper.initialise(*m_list, m_clock, 8));
        ASSERT_TRUE(m_keeper.notifyServiceListChanged());
        unsigned n = m_keeper.completeServiceWindow().size();
        ASSERT_TRUE(m_nowNext.initialise(n, 2));
        ASSERT_TRUE(m_schedule.initialise(n));
        ASSERT_TRUE(m_trim.initialise(m_nowNext, m_schedule, m_parse, m_keeper, 4718592));
        ASSERT_TRUE(m_handler.initialise(m_parse, m_replacement, m_trim, nullptr, m_keeper, m_nowNext, m_schedule));
        m_handler.setCountry(4);
        m_timers.fire(AnyEITTimerManager::TRIM_TIMER);  // slices for the window
    }
    // The result tells whether the section was taken. The changed time range is dropped, as these
    // tests look into the banks instead.
    bool handle(const Bytes& section) {
        RawEITSection raw(section.data(), static_cast<unsigned>(section.size()));
        EITEventTimeRange changed;
        return m_handler.handle(raw, changed);
    }
    // Both banks share one memory limit, so the trim test derives its limits from this sum.
    unsigned size() const { return m_nowNext.size() + m_schedule.size(); }
    const EITEventRecord* scheduled(unsigned service, unsigned eventId) {
        // Just the event id is compared, so the empty range, the version 0 and the actual flag of
        // this key have no effect. The result is null if the service holds no such event.
        EITEventKey key(static_cast<unsigned short>(eventId), EITEventTimeRange(), 0, false);
        return m_schedule.findEvent(service, key, EITEventKey::SAME_EVENT_ID, false);
    }

    // The service at index n in the window has the service id FIRST_SID + n, so eitService(0)
    // fills row 0 of the banks. The clock and the timers come before the parts that take them by
    // reference.
    std::unique_ptr<CommonServiceList> m_list = guidetest::serviceList(20);
    guidetest::FakeTimeKeeper m_clock;
    guidetest::FakeTimerManager m_timers;
    StandardEITEventWindowKeeper m_keeper{m_timers};
    RamEITNowNextEventBank m_nowNext;
    RamEITScheduleEventBank m_schedule;
    StandardEITEventParseStrategy m_parse;
    StandardEITEventReplacementStrategy m_replacement;
    StandardEITEventTrimStrategy m_trim{m_timers};
    EITSectionHandler m_handler;
};

TEST_F(GuideParts, SameVersionSkippedNewVersionWithEqualContentReplacesOnlyTheKey) {
    std::vector<eitwriter::Event> events = {guidetest::event(1, DAY + 14 * 3600, 1800)};
    ASSERT_TRUE(handle(eitwriter::schedule(true, guidetest::eitService(0), 3, DAY, events)[0]));
    unsigned held = size();
    EXPECT_FALSE(handle(eitwriter::schedule(true, guidetest::eitService(0), 3, DAY, events)[0])) << "same version: skipped";
    // The running status belongs to the key and not to the descriptors, so the content still
    // counts as equal. The new version and status must reach the stored key while the memory held
    // stays the same.
    events[0].runningStatus = 1;
    ASSERT_TRUE(handle(eitwriter::schedule(true, guidetest::eitService(0), 4, DAY, events)[0]));
    EXPECT_EQ(held, size());
    ASSERT_NE(nullptr, scheduled(0, 1));
    EXPECT_EQ(4u, scheduled(0, 1)->version());
    EXPECT_EQ(1u, scheduled(0, 1)->key().runningStatus());
}

TEST_F(GuideParts, ANewVersionPurgesTheEventsWhollyInsideTheSegment) {
    // Segment 5 of the day: 15:00 to 18:00.
    std::vector<eitwriter::Event> old = {guidetest::event(1, DAY + 14 * 3600, 7200), guidetest::event(2, DAY + 16 * 3600, 1800),
                                         guidetest::event(3, DAY + 17 * 3600, 1800)};
    // Event 1 starts at 14:00, in the segment before, so the old events do not share one section
    // and all the sections are fed.
    for (const Bytes& s : eitwriter::schedule(true, guidetest::eitService(0), 1, DAY, old)) handle(s);
    ASSERT_NE(nullptr, scheduled(0, 3));
    // Event 9 covers the time of event 2 but not that of event 3 at 17:00, so the loss of 3 can
    // come from the purge alone. Event 1 ends at 16:00, just where 9 starts, and so is not
    // replaced by overlap either.
    std::vector<eitwriter::Event> fresh = {guidetest::event(9, DAY + 16 * 3600, 1800)};
    ASSERT_TRUE(handle(eitwriter::schedule(true, guidetest::eitService(0), 2, DAY, fresh)[0]));
    EXPECT_NE(nullptr, scheduled(0, 1)) << "only partly inside: stays";
    EXPECT_EQ(nullptr, scheduled(0, 2));
    EXPECT_EQ(nullptr, scheduled(0, 3)) << "wholly inside the segment: purged";
    EXPECT_NE(nullptr, scheduled(0, 9));
}

// Only the section's first entry purges the segment: a later entry of the new version that meets
// an old event (one reaching past the segment, so it outlived the purge) replaces that event and
// leaves the entries stored before it.
TEST_F(GuideParts, OnlyTheFirstEntryOfANewVersionPurgesTheSegment) {
    // Segment 5 of the day: 15:00 to 18:00; event 2 runs on to 19:00.
    std::vector<eitwriter::Event> old = {guidetest::event(1, DAY + 15 * 3600, 3600), guidetest::event(2, DAY + 17 * 3600, 7200)};
    for (const Bytes& s : eitwriter::schedule(true, guidetest::eitService(0), 1, DAY, old)) handle(s);
    ASSERT_NE(nullptr, scheduled(0, 2));
    std::vector<eitwriter::Event> fresh = {guidetest::event(8, DAY + 15 * 3600, 1800), guidetest::event(9, DAY + 17 * 3600, 1800)};
    std::vector<Bytes> sections = eitwriter::schedule(true, guidetest::eitService(0), 2, DAY, fresh);
    // Both entries must travel in one section for the test to mean anything. The entry at 15:00
    // purges event 1, the one at 17:00 meets event 2 and replaces it. A purge repeated for the
    // second entry would take event 8, which lies wholly inside the segment.
    ASSERT_EQ(1u, sections.size());
    ASSERT_TRUE(handle(sections[0]));
    EXPECT_EQ(nullptr, scheduled(0, 1)) << "wholly inside: purged by the first entry";
    EXPECT_EQ(nullptr, scheduled(0, 2)) << "replaced by the entry it meets";
    EXPECT_NE(nullptr, scheduled(0, 8)) << "the first entry stays";
    EXPECT_NE(nullptr, scheduled(0, 9));
}

TEST_F(GuideParts, PresentFollowingSectionNumberedTwoIsRefusedAndNewVersionsDropOldPresent) {
    eitwriter::Service s = guidetest::eitService(1);
    // In a present/following table section 0 holds the present event and section 1 the following
    // one, so number 2 has no slot to go to. The refusal leaves the sections of version 1 below
    // acceptable.
    Bytes two = eitwriter::section(0x4E, s, 1, 2, 2, 2, 0x4E, {eitwriter::entry(guidetest::event(7, DAY, 600))});
    EXPECT_FALSE(handle(two));
    std::vector<Bytes> pf = eitwriter::presentFollowing(true, s, 1, guidetest::event(1, DAY, 600), guidetest::event(2, DAY + 600, 600));
    ASSERT_TRUE(handle(pf[0]));
    ASSERT_TRUE(handle(pf[1]));
    std::vector<Bytes> next = eitwriter::presentFollowing(true, s, 2, guidetest::event(2, DAY + 600, 600), guidetest::event(3, DAY + 1200, 600));
    // Just the following section of version 2 is fed. Slot 0 still held event 1 of version 1 and
    // has to be emptied, while slot 1 changes from event 2 to event 3.
    ASSERT_TRUE(handle(next[1]));
    EXPECT_EQ(nullptr, m_nowNext.getEvent(1, 0)) << "the old present event goes with its version";
    ASSERT_NE(nullptr, m_nowNext.getEvent(1, 1));
    EXPECT_EQ(3u, m_nowNext.getEvent(1, 1)->eventId());
}

TEST_F(GuideParts, DefaultMasksKeepFullAndBasicDescriptors) {
    // One descriptor of each kind is offered. The component descriptor is the one that neither
    // mask selects, so its tag 0x50 is missing from both results.
    Bytes all = eitwriter::content(0x10, 0x22) + eitwriter::parentalRating("FRA", 5) + eitwriter::caIdentifier(0x500) +
                eitwriter::extendedEvent(0, 0, "fre", "long text") + eitwriter::component(1, 3, 1, "fre") +
                eitwriter::ftaContentManagement(0x0F);
    eitwriter::Event e = guidetest::event(1, DAY + 14 * 3600, 1800, all);
    unsigned char buffer[4096];
    Bytes loop = testsection::loop(e.descriptors);
    EITEventDescriptorList source(loop.data());
    // The result is a length in bytes that includes the two-byte loop length, so more than 2 means
    // at least one descriptor was written.
    ASSERT_GT(m_parse.parseEventDescriptors(source, buffer, EITEventParseParams(EVENT_FULL, LanguageCode("fre"), false, 4)), 2u);
    EITEventDescriptorList full(buffer);
    std::vector<unsigned> tags;
    DescriptorList kept = full.list();
    for (DescriptorList::const_iterator it = kept.begin(); it != kept.end(); ++it) tags.push_back(it->tag());
    EXPECT_EQ((std::vector<unsigned>{0x54, 0x55, 0x53, 0x4E, 0x4D, 0x7E}), tags);
    // The text comes back without the "long text" of the extended descriptor. It is read here
    // because the next parse overwrites the buffer.
    EXPECT_EQ("text of the event", std::string(full.text().charArray(), full.text().length()));

    // A basic event keeps two descriptors, the short event descriptor and the content management
    // one. The short one is rewritten and not just copied: its name E1 stays and its text is
    // emptied.
    ASSERT_GT(m_parse.parseEventDescriptors(source, buffer, EITEventParseParams(EVENT_BASIC, LanguageCode("fre"), false, 4)), 2u);
    tags.clear();
    kept = EITEventDescriptorList(buffer).list();
    for (DescriptorList::const_iterator it = kept.begin(); it != kept.end(); ++it) tags.push_back(it->tag());
    EXPECT_EQ((std::vector<unsigned>{0x4D, 0x7E}), tags);
    EXPECT_EQ("E1", std::string(EITEventDescriptorList(buffer).name().charArray(), EITEventDescriptorList(buffer).name().length()));
    EXPECT_EQ(0u, EITEventDescriptorList(buffer).text().length());

    Bytes nothing = testsection::loop(eitwriter::component(1, 3, 1, "fre"));
    EXPECT_LE(m_parse.parseEventDescriptors(EITEventDescriptorList(nothing.data()), buffer,
                                            EITEventParseParams(EVENT_FULL, LanguageCode("fre"), false, 4)),
              2u)
        << "no short event descriptor and nothing else selected: not stored";
}

// The rules in their order: a basic event gives way to a full one; then another language
// replaces; then, of one kind of table, a new version; an other-table event gives way to an
// actual one; an actual one to an other one only with a new version and a later start.
TEST(EITReplacement, TheRulesInTheirOrder) {
    StandardEITEventReplacementStrategy s;
    struct Event {
        bool actual;
        unsigned version;
        unsigned start;
        EventState state;
        const char* language;
    };
    // Every key has the same event id and a length of 100 seconds, so the outcome rests on the
    // five fields of the case.
    auto keyOf = [](const Event& e) {
        EITEventKey k(1, EITEventTimeRange(e.start, e.start + 100), static_cast<unsigned char>(e.version), e.actual);
        k.setState(e.state);
        k.setLanguageCode(LanguageCode(e.language));
        return k;
    };
    const EventState F = EVENT_FULL, B = EVENT_BASIC;
    struct Case {
        const char* what;
        Event stored;
        Event incoming;
        bool replace;
    };
    // The number in each label is the rule that decides. Actual at 300 by other v4 at 200 is
    // refused under rule 5, but with another language rule 2 has already said yes. For two events
    // of one kind a new version means a different one: 3 gives way to 2.
    const Case cases[] = {
        {"1: basic by full", {true, 3, 100, B, "fre"}, {true, 3, 100, F, "fre"}, true},
        {"1: full by basic, same version", {true, 3, 100, F, "fre"}, {true, 3, 100, B, "fre"}, false},
        {"2: another language, same version", {true, 3, 100, F, "fre"}, {true, 3, 100, F, "eng"}, true},
        {"2: another language, actual by other, same version", {true, 3, 100, F, "fre"}, {false, 3, 200, F, "eng"}, true},
        {"2: another language, actual by other starting earlier", {true, 3, 300, F, "fre"}, {false, 4, 200, F, "eng"}, true},
        {"3: same kind, same version", {true, 3, 100, F, "fre"}, {true, 3, 100, F, "fre"}, false},
        {"3: same kind, new version", {true, 3, 100, F, "fre"}, {true, 4, 100, F, "fre"}, true},
        {"3: both other, new version", {false, 3, 100, F, "fre"}, {false, 2, 100, F, "fre"}, true},
        {"4: other by actual, same version", {false, 3, 100, F, "fre"}, {true, 3, 100, F, "fre"}, true},
        {"5: actual v3 by other v3", {true, 3, 100, F, "fre"}, {false, 3, 200, F, "fre"}, false},
        {"5: actual v3 by other v4 starting later", {true, 3, 100, F, "fre"}, {false, 4, 200, F, "fre"}, true},
        {"5: actual v3 by other v4 starting earlier", {true, 3, 300, F, "fre"}, {false, 4, 200, F, "fre"}, false},
    };
    for (const Case& c : cases) {
        EITEventRecord stored(keyOf(c.stored));
        EXPECT_EQ(c.replace, s.isReplaceable(stored, keyOf(c.incoming), false)) << c.what;
        // The present/following flag must not change any of the outcomes.
        EXPECT_EQ(c.replace, s.isReplaceable(stored, keyOf(c.incoming), true)) << c.what << ", present/following";
    }
}

TEST_F(GuideParts, TrimDemotesTheLatestSliceFirstAndNeverTouchesFourPrioritisedSlices) {
    // Events every 3 h from 15:00 for seven days on service 0, each with a long extended text.
    std::vector<eitwriter::Event> events;
    // The 56 events get the ids 100 to 155. The last one starts 15 + 55 × 3 = 180 hours after DAY
    // and ends at 183, inside the window that closes at 192. The extended texts are the bytes that
    // a demotion sets free, since a basic event drops them.
    for (unsigned i = 0; i < 7 * 8; ++i) {
        events.push_back(guidetest::event(100 + i, DAY + 15 * 3600 + i * 10800, 10800,
                                          eitwriter::extendedEvent(0, 0, "fre", std::string(200, 'x'))));
    }
    for (const Bytes& s : eitwriter::schedule(true, guidetest::eitService(0), 1, DAY, events)) handle(s);
    typedef StandardEITEventTrimStrategy::TrimAtom Atom;
    // This is a reference to the strategy's own slices, so the states read after each change of
    // the limit are the current ones.
    const std::vector<Atom>& slices = m_trim.slices();
    ASSERT_EQ(30u, slices.size()) << "13:00 to the eighth midnight: 179 hours in six-hour slices";
    for (unsigned i = 0; i < slices.size(); ++i) EXPECT_EQ(i < 4, slices[i].isPrioritised()) << "the first 24 h, slice " << i;
    ASSERT_NE(nullptr, scheduled(0, 155));
    EXPECT_EQ(EVENT_FULL, scheduled(0, 155)->state());

    // A little room: the latest slices are demoted (29 holds nothing, 28 the last event).
    ASSERT_TRUE(m_trim.changeMemoryLimit(size() - 100));
    EXPECT_EQ(Atom::DEMOTED, slices[29].state());
    EXPECT_EQ(Atom::DEMOTED, slices[28].state());
    EXPECT_EQ(Atom::FULL, slices[27].state());
    EXPECT_EQ(EVENT_BASIC, scheduled(0, 155)->state());
    EXPECT_EQ(EVENT_FULL, scheduled(0, 150)->state());
    EXPECT_TRUE(scheduled(0, 155)->descriptors().name().length() > 0) << "a basic event keeps its name";

    // Less and less room: nothing is cleared while a non-prioritised slice is still full, and
    // the cleared slices are always the latest ones.
    while (slices[4].state() != Atom::CLEARED) {
        unsigned held = size();
        // Each round asks for 500 bytes less than is held at that moment. From 2000 bytes down it
        // asks for 1000 at once.
        if (!m_trim.changeMemoryLimit(held > 2000 ? held - 500 : 1000)) break;
        bool anyCleared = false, anyFull = false;
        for (unsigned i = 4; i < slices.size(); ++i) {
            anyCleared = anyCleared || slices[i].state() == Atom::CLEARED;
            anyFull = anyFull || slices[i].state() == Atom::FULL;
            if (i + 1 < slices.size() && slices[i].state() == Atom::CLEARED) {
                EXPECT_EQ(Atom::CLEARED, slices[i + 1].state()) << "cleared from the latest slice";
            }
        }
        // Demotion runs through all the slices that are not prioritised before the first one is
        // cleared, so cleared and full slices cannot occur together among them.
        EXPECT_FALSE(anyCleared && anyFull);
    }
    EXPECT_EQ(nullptr, scheduled(0, 155));
    // Just the first 24 hours still hold events. The call has to report that the limit is not met,
    // and event 100 at 15:00 must keep its full descriptors.
    EXPECT_FALSE(m_trim.changeMemoryLimit(1000)) << "prioritised slices are never trimmed";
    ASSERT_NE(nullptr, scheduled(0, 100));
    EXPECT_EQ(EVENT_FULL, scheduled(0, 100)->state());
    EXPECT_TRUE(m_trim.changeMemoryLimit(4718592)) << "a larger limit never trims";
    // An emptied cache has nothing trimmed in it, so the slices go back to full and new events are
    // not held to the earlier cuts.
    m_trim.notifyCacheCleared();
    EXPECT_EQ(Atom::FULL, slices.back().state());
}

TEST_F(GuideParts, EventsOutsideTheWindowAreUnwantedAndDropOutAsItMoves) {
    EXPECT_FALSE(handle(eitwriter::schedule(true, guidetest::eitService(0), 1, DAY, {guidetest::event(1, DAY + 3600, 600)})[0]))
        << "ended before now";
    ASSERT_TRUE(handle(eitwriter::schedule(true, guidetest::eitService(0), 1, DAY, {guidetest::event(2, DAY + 14 * 3600, 600)})[0]));
    // Moving the clock changes nothing in the banks by itself. The trim timer's next run moves the
    // window, and event 2, over since 14:10, drops out with it.
    m_clock.now = DAY + 19 * 3600;  // into the next six-hour slot
    m_timers.fire(AnyEITTimerManager::TRIM_TIMER);
    EXPECT_EQ(nullptr, scheduled(0, 2));
    EXPECT_TRUE(m_timers.isArmed(AnyEITTimerManager::TRIM_TIMER)) << "the 2 s timer runs on";
}

TEST_F(GuideParts, WindowKeeperFollowsTheViewer) {
    Observer observer;
    // The observer is attached after the set-up, so its count starts at 0 and shows just the
    // changes made here.
    m_keeper.attach(observer);
    EXPECT_EQ(20u, m_keeper.completeServiceWindow().size());
    EXPECT_EQ(19, m_keeper.completeServiceWindow().serviceIndex(ServiceIdentifier(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 19, 0)));
    // The 20 services are all in the complete window, and the first 12 of them are prioritised
    // until a query or the user says otherwise.
    EXPECT_EQ(12u, m_keeper.prioritisedServiceWindow().size());
    EXPECT_EQ(DAY + 8 * 86400, m_keeper.completeTimeWindow().cEndTime()) << "the eighth midnight to come";

    // Index 14 lies outside the first 12. Querying it brings it into the prioritised window at the
    // cost of the service at index 0, and that change of members is what the observer is told.
    ServiceIdentifier fifteenth(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 14, 0);
    m_keeper.notifyScheduleEventsQueried(fifteenth, DateTime(DAY + 20 * 3600), 3600);
    EXPECT_EQ(1, observer.count);
    EXPECT_TRUE(m_keeper.prioritisedServiceWindow().includes(fifteenth));
    EXPECT_FALSE(m_keeper.prioritisedServiceWindow().includes(ServiceIdentifier(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID, 0)));
    m_keeper.notifyScheduleEventsQueried(fifteenth, DateTime(DAY + 20 * 3600), 3600);
    EXPECT_EQ(1, observer.count) << "again: reordered, nobody told";
    EXPECT_EQ(EITEventTimeRange(DAY + 20 * 3600, DAY + 21 * 3600), m_keeper.prioritisedTimeWindow());
    ASSERT_TRUE(m_timers.isArmed(AnyEITTimerManager::WINDOW_TIMER));
    // The queried hour stays prioritised for ten minutes, 600000 ms. When the timer fires, the
    // time range empties and the observer is told a second time.
    EXPECT_EQ(600000, m_timers.armed[AnyEITTimerManager::WINDOW_TIMER].delayMs);
    m_timers.fire(AnyEITTimerManager::WINDOW_TIMER);
    EXPECT_TRUE(m_keeper.prioritisedTimeWindow().isEmpty());
    EXPECT_EQ(2, observer.count);

    EventWindow user;
    user.setTimeRange(DateTime(DAY + 30 * 3600), 7200);
    // The window names its service by handle, while the keeper answers in service identifiers. It
    // covers 06:00 to 08:00 of the next day, 30 and 32 hours after DAY.
    user.addService(guidetest::FIRST_HANDLE + 3);
    m_keeper.setUserPrioritisedWindow(user);
    EXPECT_EQ(1u, m_keeper.prioritisedServiceWindow().size());
    // While a user window is set, a query alters neither the time range nor the services. Clearing
    // it returns to 12 prioritised services.
    m_keeper.notifyScheduleEventsQueried(fifteenth, DateTime(DAY), 60);
    EXPECT_EQ(EITEventTimeRange(DAY + 30 * 3600, DAY + 32 * 3600), m_keeper.prioritisedTimeWindow()) << "the user's window holds";
    EXPECT_FALSE(m_keeper.prioritisedServiceWindow().includes(fifteenth));
    m_keeper.clearUserPrioritisedWindow();
    EXPECT_EQ(12u, m_keeper.prioritisedServiceWindow().size());

    ArrayOfInt handles;
    handles.push_back(guidetest::FIRST_HANDLE + 5);
    // No service has this handle. It is skipped and leaves no gap, so the third entry gets index 1
    // and the window has two services.
    handles.push_back(9999);
    handles.push_back(guidetest::FIRST_HANDLE + 6);
    m_keeper.setUserServices(handles);
    EXPECT_EQ(2u, m_keeper.completeServiceWindow().size());
    EXPECT_EQ(1, m_keeper.completeServiceWindow().serviceIndex(ServiceIdentifier(guidetest::ONID, guidetest::TSID, guidetest::FIRST_SID + 6, 0)));
    m_keeper.clearUserServices();
    // Clearing the user's services has already restored the full window, so this call finds no
    // difference and answers false.
    EXPECT_FALSE(m_keeper.notifyServiceListChanged()) << "nothing changed";
    m_list->markServiceUIDeletedState(guidetest::FIRST_HANDLE + 2, true, false, false);
    // The deleted service leaves the window, 20 becoming 19. The change is reported once: the same
    // call two lines on returns false again.
    EXPECT_TRUE(m_keeper.notifyServiceListChanged());
    EXPECT_EQ(19u, m_keeper.completeServiceWindow().size());
    EXPECT_FALSE(m_keeper.notifyServiceListChanged());
    // The observer is a local that dies before the keeper, so it has to be detached before the
    // test ends.
    m_keeper.detach(observer);
}

}  // namespace
