#include "utilities/QuoltTimer.h"

#include "TimerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quolttimertest {

namespace {

using Clock = std::chrono::steady_clock;

// User data of a recording timer: the recorder, the tag it records and how long the call-back
// keeps the timer thread busy.
struct Probe {
    TimerRecorder* recorder;
    int tag;
    unsigned busyMs;
};

void recordCallback(void* p) {
    Probe* probe = static_cast<Probe*>(p);
    if (probe->busyMs > 0) ZIDAD_Sleep(probe->busyMs);
    probe->recorder->record(probe->tag);
}

class QuoltTimerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        QuoltTimerTerminate();
        QuoltTimerHoldClock(0);
        ZIDAD_TimeSetTestOffset(0);
    }

    // Creates a timer that records tag when it fires.
    unsigned create(int tag, int mode = QUOLT_TIMER_ONE_SHOT, unsigned busyMs = 0) {
        m_probes.push_back(std::unique_ptr<Probe>(new Probe{&m_recorder, tag, busyMs}));
        unsigned id = 0;
        EXPECT_TRUE(QuoltTimerCreate(recordCallback, m_probes.back().get(), &id, mode));
        return id;
    }

    TimerRecorder m_recorder;
    std::vector<std::unique_ptr<Probe>> m_probes;
};

unsigned slotOf(unsigned id) { return id >> 24; }
unsigned sequenceOf(unsigned id) { return id & 0xFFFFFFu; }

}  // namespace

TEST_F(QuoltTimerTest, TimersFireInOrderOfExpiryOnTheTimerThread) {
    unsigned t300 = create(300), t100 = create(100), t200 = create(200);
    ASSERT_TRUE(QuoltTimerStart(t300, 300));
    ASSERT_TRUE(QuoltTimerStart(t100, 100));
    ASSERT_TRUE(QuoltTimerStart(t200, 200));
    ASSERT_TRUE(m_recorder.waitFor(3));
    EXPECT_EQ((std::vector<int>{100, 200, 300}), m_recorder.tags());
    for (const TimerFiring& firing : m_recorder.firings()) EXPECT_EQ("Timers_task", firing.thread);
}

TEST_F(QuoltTimerTest, TimersDueTogetherFireInTheOrderTheyWereStarted) {
    std::vector<unsigned> ids;
    for (int tag = 1; tag <= 6; ++tag) ids.push_back(create(tag));
    for (unsigned id : ids) ASSERT_TRUE(QuoltTimerStart(id, 80));
    ASSERT_TRUE(m_recorder.waitFor(6));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), m_recorder.tags());
}

// Many timers armed together, several per expiry, some restarted and some stopped: they fire by
// expiry, those due together in the order they were (last) started.
TEST_F(QuoltTimerTest, ManyTimersFireByExpiryAndThoseDueTogetherInStartOrder) {
    std::vector<unsigned> ids;
    std::vector<std::pair<unsigned, int>> expected;  // (duration, tag) in start order
    for (int tag = 0; tag < 40; ++tag) ids.push_back(create(tag));
    for (int tag = 0; tag < 40; ++tag) {
        unsigned duration = 100 + 200 * static_cast<unsigned>((tag * 7) % 5);
        ASSERT_TRUE(QuoltTimerStart(ids[tag], duration));
        expected.push_back({duration, tag});
    }
    // Restarted: goes behind the others due at the same time. Stopped: never fires.
    ASSERT_TRUE(QuoltTimerStart(ids[3], 100 + 200 * 2));
    expected.erase(std::find_if(expected.begin(), expected.end(), [](const std::pair<unsigned, int>& e) { return e.second == 3; }));
    expected.push_back({100 + 200 * 2, 3});
    ASSERT_TRUE(QuoltTimerStop(ids[8]));
    expected.erase(std::find_if(expected.begin(), expected.end(), [](const std::pair<unsigned, int>& e) { return e.second == 8; }));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::pair<unsigned, int>& a, const std::pair<unsigned, int>& b) { return a.first < b.first; });
    std::vector<int> tags;
    for (const auto& e : expected) tags.push_back(e.second);
    ASSERT_TRUE(m_recorder.waitFor(static_cast<unsigned>(tags.size())));
    EXPECT_EQ(tags, m_recorder.tags());
}

TEST_F(QuoltTimerTest, DurationLimitIsNinetyMillionMilliseconds) {
    struct Case {
        unsigned duration;
        bool accepted;
    } cases[] = {{90000000u, true}, {90000001u, false}, {0x80000000u, false}, {0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        unsigned idle = create(1, QUOLT_TIMER_KEPT);
        EXPECT_EQ(c.accepted ? 1 : 0, QuoltTimerStart(idle, c.duration)) << c.duration;
        EXPECT_EQ(c.accepted ? 1 : 0, QuoltTimerRunning(idle)) << c.duration;
        QuoltTimerDestroy(idle);
    }
    // A refused start leaves an armed timer as it was: it still fires at its old time.
    unsigned armed = create(7);
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(QuoltTimerStart(armed, 150));
    EXPECT_FALSE(QuoltTimerStart(armed, 90000001u));
    EXPECT_FALSE(QuoltTimerStart(armed, 0x80000000u));
    EXPECT_TRUE(QuoltTimerRunning(armed));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_GE(msSince(start, m_recorder.firings()[0].when), 140);
}

TEST_F(QuoltTimerTest, StoppedAndDestroyedTimersNeverFire) {
    unsigned stopped = create(1, QUOLT_TIMER_KEPT), destroyed = create(2), witness = create(3);
    ASSERT_TRUE(QuoltTimerStart(stopped, 50));
    ASSERT_TRUE(QuoltTimerStart(destroyed, 50));
    ASSERT_TRUE(QuoltTimerStart(witness, 150));
    EXPECT_TRUE(QuoltTimerStop(stopped));
    EXPECT_FALSE(QuoltTimerStop(stopped));  // no longer armed
    EXPECT_TRUE(QuoltTimerExists(stopped));
    EXPECT_TRUE(QuoltTimerDestroy(destroyed));
    EXPECT_FALSE(QuoltTimerExists(destroyed));
    ASSERT_TRUE(m_recorder.waitFor(1));
    ZIDAD_Sleep(50);
    EXPECT_EQ((std::vector<int>{3}), m_recorder.tags());

    // Destroying an unarmed timer frees it but reports false.
    EXPECT_FALSE(QuoltTimerDestroy(stopped));
    EXPECT_FALSE(QuoltTimerExists(stopped));
}

TEST_F(QuoltTimerTest, ModeDecidesWhatRemainsAfterFiring) {
    unsigned oneShot = create(1, QUOLT_TIMER_ONE_SHOT), kept = create(3, QUOLT_TIMER_KEPT);
    ASSERT_TRUE(QuoltTimerStart(oneShot, 20));
    ASSERT_TRUE(QuoltTimerStart(kept, 20));
    ASSERT_TRUE(m_recorder.waitFor(2));
    EXPECT_FALSE(QuoltTimerExists(oneShot));
    EXPECT_FALSE(QuoltTimerStart(oneShot, 20));
    EXPECT_TRUE(QuoltTimerExists(kept));
    EXPECT_FALSE(QuoltTimerRunning(kept));
    ASSERT_TRUE(QuoltTimerStart(kept, 20));
    ASSERT_TRUE(m_recorder.waitFor(3));
    EXPECT_EQ(3, m_recorder.tags()[2]);
}

TEST_F(QuoltTimerTest, ZeroDurationOneShotFiresAtOnce) {
    unsigned id = create(1);
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(QuoltTimerStart(id, 0));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_LT(msSince(start, m_recorder.firings()[0].when), 2000);
}

// A periodic timer without a period would fire without end inside one expiry pass, holding the
// timer lock; the start is refused instead.
TEST_F(QuoltTimerTest, PeriodicTimerWithoutAPeriodIsRefused) {
    unsigned periodic = create(1, QUOLT_TIMER_PERIODIC), witness = create(2);
    EXPECT_FALSE(QuoltTimerStart(periodic, 0));
    EXPECT_FALSE(QuoltTimerRunning(periodic));
    EXPECT_TRUE(QuoltTimerExists(periodic));
    // The service still serves other timers.
    ASSERT_TRUE(QuoltTimerStart(witness, 30));
    ASSERT_TRUE(m_recorder.waitFor(1));
    ZIDAD_Sleep(50);
    EXPECT_EQ((std::vector<int>{2}), m_recorder.tags());

    // Once it has had a period, a restart with 0 fires at once and keeps the period.
    ASSERT_TRUE(QuoltTimerStart(periodic, 5000));
    ASSERT_TRUE(QuoltTimerStart(periodic, 0));
    ASSERT_TRUE(m_recorder.waitFor(2, 60000));
    EXPECT_EQ(1, m_recorder.tags()[1]);
    EXPECT_TRUE(QuoltTimerRunning(periodic));
    EXPECT_TRUE(QuoltTimerDestroy(periodic));
}

// The next expiry counts from the pass that fired the timer, so a slow call-back stretches the
// period rather than making the timer catch up. Bounds are wide: only runaway firing (a period
// counted from nothing) or a stalled timer fails.
TEST_F(QuoltTimerTest, PeriodicTimerKeepsFiringWithASlowCallback) {
    unsigned periodic = create(1, QUOLT_TIMER_PERIODIC, 20);
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(QuoltTimerStart(periodic, 50));
    ZIDAD_Sleep(1400);
    ASSERT_TRUE(QuoltTimerDestroy(periodic));
    long long window = msSince(start, Clock::now());
    size_t fired = m_recorder.count();
    EXPECT_GE(fired, 5u);
    EXPECT_LE(static_cast<long long>(fired), window / 45 + 1);
    // Destroyed: no more firings.
    ZIDAD_Sleep(120);
    EXPECT_EQ(fired, m_recorder.count());
}

// The thread sleeps until the earliest timer is due; a start that puts a new timer first wakes it.
// Several such starts in a row share one wake-up, and every round gets its own.
TEST_F(QuoltTimerTest, StartOfANewEarliestTimerWakesTheThread) {
    unsigned late = create(3), middle = create(2), early = create(1);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(QuoltTimerStart(late, 5000));
        ASSERT_TRUE(QuoltTimerStart(middle, 2500));
        Clock::time_point start = Clock::now();
        ASSERT_TRUE(QuoltTimerStart(early, 30));
        ASSERT_TRUE(m_recorder.waitFor(round));
        EXPECT_EQ(1, m_recorder.tags()[round - 1]);
        EXPECT_LT(msSince(start, m_recorder.firings()[round - 1].when), 2000) << "round " << round;
        if (round == 1) early = create(1);  // the one-shot was freed when it fired
    }
    QuoltTimerDestroy(late);
    QuoltTimerDestroy(middle);
}

// A start due no earlier than the thread's own next wake-up does not wake it: when the timer the
// thread sleeps for is stopped meanwhile, the thread still wakes at that time, finds the later
// timer and fires it at its own time. Each round also arms timers due with and after the other.
TEST_F(QuoltTimerTest, ATimerDueAfterAStoppedHeadStillFires) {
    for (int round = 1; round <= 2; ++round) {
        unsigned head = create(9), after = create(round * 10), alongside = create(round * 10 + 1);
        ASSERT_TRUE(QuoltTimerStart(head, 100));
        ASSERT_TRUE(QuoltTimerStart(after, 250));
        ASSERT_TRUE(QuoltTimerStart(alongside, 250));
        ASSERT_TRUE(QuoltTimerStop(head));
        ASSERT_TRUE(m_recorder.waitFor(2 * round));
        QuoltTimerDestroy(head);
    }
    EXPECT_EQ((std::vector<int>{10, 11, 20, 21}), m_recorder.tags());
}

// A timer restarted with 0 after having run with a longer duration is due at once: timers started
// after it for a later time must not be put ahead of it.
TEST_F(QuoltTimerTest, RestartWithZeroIsDueBeforeLaterTimers) {
    unsigned restarted = create(1, QUOLT_TIMER_KEPT), later = create(2);
    ASSERT_TRUE(QuoltTimerStart(restarted, 5000));
    ASSERT_TRUE(QuoltTimerStop(restarted));
    ASSERT_TRUE(QuoltTimerStart(restarted, 0));
    ASSERT_TRUE(QuoltTimerStart(later, 300));
    ASSERT_TRUE(m_recorder.waitFor(2));
    EXPECT_EQ((std::vector<int>{1, 2}), m_recorder.tags());
}

TEST_F(QuoltTimerTest, TimerArmedAcrossTheClockWrapFiresAfterItsDuration) {
    ZIDAD_TimeSetTestOffset(0);
    ZIDAD_TimeSetTestOffset(0u - 100u - ZIDAD_Time());  // the clock wraps in about 100 ms
    unsigned id = create(1);
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(QuoltTimerStart(id, 300));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_GE(msSince(start, m_recorder.firings()[0].when), 290);
}

TEST_F(QuoltTimerTest, IdsHoldTheSlotAndTheCreationSequence) {
    unsigned a = create(1), b = create(2);
    EXPECT_LE(slotOf(a), 100u);
    EXPECT_EQ(sequenceOf(a) + 1, sequenceOf(b));
    EXPECT_EQ((sequenceOf(b) % 101), slotOf(b));  // free table: the search's first slot
}

TEST_F(QuoltTimerTest, A102ndTimerCannotBeCreated) {
    std::vector<unsigned> ids;
    for (int i = 0; i < QUOLT_TIMER_SLOTS; ++i) ids.push_back(create(i));
    std::vector<bool> used(QUOLT_TIMER_SLOTS, false);
    for (unsigned id : ids) {
        ASSERT_LT(slotOf(id), unsigned(QUOLT_TIMER_SLOTS));
        EXPECT_FALSE(used[slotOf(id)]);
        used[slotOf(id)] = true;
    }
    unsigned id = 12345;
    EXPECT_FALSE(QuoltTimerCreate(recordCallback, nullptr, &id, QUOLT_TIMER_ONE_SHOT));
    EXPECT_EQ(0u, id);
    EXPECT_FALSE(QuoltTimerCreate(recordCallback, nullptr, &id, QUOLT_TIMER_ONE_SHOT));
}

// One creation looks at 100 of the 101 slots: it skips the slot just below where it starts.
TEST_F(QuoltTimerTest, CreationFindsAFreedSlotUnlessItIsTheSkippedOne) {
    for (bool freeTheSkippedSlot : {false, true}) {
        SCOPED_TRACE(freeTheSkippedSlot);
        std::vector<unsigned> ids(QUOLT_TIMER_SLOTS, 0);
        unsigned last = 0;
        for (int i = 0; i < QUOLT_TIMER_SLOTS; ++i) {
            last = create(i);
            ids[slotOf(last)] = last;
        }
        // Attempts count too: the next attempt has sequence s = last + 1 and skips slot s - 1.
        unsigned nextSequence = sequenceOf(last) + 1;
        unsigned skipped = (nextSequence - 1) % QUOLT_TIMER_SLOTS;
        unsigned freed = freeTheSkippedSlot ? skipped : (skipped + 50) % QUOLT_TIMER_SLOTS;
        QuoltTimerDestroy(ids[freed]);

        unsigned id = 0;
        bool first = QuoltTimerCreate(recordCallback, nullptr, &id, QUOLT_TIMER_ONE_SHOT);
        EXPECT_EQ(!freeTheSkippedSlot, first);
        if (!first) {
            EXPECT_TRUE(QuoltTimerCreate(recordCallback, nullptr, &id, QUOLT_TIMER_ONE_SHOT));
        }
        EXPECT_EQ(freed, slotOf(id));
        EXPECT_TRUE(QuoltTimerExists(id));

        ids[freed] = id;
        for (unsigned each : ids) QuoltTimerDestroy(each);
    }
}

TEST_F(QuoltTimerTest, IdsThatNameNoTimerAreRejectedEverywhere) {
    unsigned destroyed = create(1);
    unsigned seq = sequenceOf(destroyed);
    QuoltTimerDestroy(destroyed);
    // Fill every slot, so the destroyed timer's slot now holds another, armed timer.
    std::vector<unsigned> all;
    for (int i = 0; i < QUOLT_TIMER_SLOTS; ++i) all.push_back(create(10 + i, QUOLT_TIMER_KEPT));
    unsigned occupant = 0;
    for (unsigned id : all) {
        ASSERT_TRUE(QuoltTimerStart(id, 60000));
        if (slotOf(id) == slotOf(destroyed)) occupant = id;
    }
    ASSERT_NE(0u, occupant);

    const unsigned badIds[] = {destroyed, (101u << 24) | seq, 0xFF000000u | seq, 0xFFFFFFFFu};
    const std::pair<const char*, std::function<zidad_bool(unsigned)>> calls[] = {
        {"start", [](unsigned id) { return QuoltTimerStart(id, 10); }},
        {"stop", QuoltTimerStop},
        {"destroy", QuoltTimerDestroy},
        {"running", QuoltTimerRunning},
        {"exists", QuoltTimerExists},
    };
    for (unsigned bad : badIds) {
        for (const auto& call : calls) EXPECT_FALSE(call.second(bad)) << call.first << " " << std::hex << bad;
    }
    // The occupant of the reused slot was not touched.
    EXPECT_TRUE(QuoltTimerRunning(occupant));
    for (unsigned id : all) QuoltTimerDestroy(id);
    EXPECT_EQ(0u, m_recorder.count());
}

// Created and started in one call: armed at once, fires like a started timer, and refused
// (nothing created, id 0) where a create or a start would be refused.
TEST_F(QuoltTimerTest, CreateStartedArmsAtOnceOrCreatesNothing) {
    m_probes.push_back(std::unique_ptr<Probe>(new Probe{&m_recorder, 7, 0}));
    unsigned id = 0;
    ASSERT_TRUE(QuoltTimerCreateStarted(recordCallback, m_probes.back().get(), &id, QUOLT_TIMER_KEPT, 50));
    EXPECT_NE(0u, id);
    EXPECT_TRUE(QuoltTimerExists(id));
    ASSERT_TRUE(m_recorder.waitFor(1));
    EXPECT_EQ(std::vector<int>{7}, m_recorder.tags());
    EXPECT_TRUE(QuoltTimerExists(id));  // kept after firing
    EXPECT_FALSE(QuoltTimerRunning(id));
    QuoltTimerDestroy(id);

    const struct {
        int mode;
        unsigned durationMs;
    } refused[] = {{QUOLT_TIMER_PERIODIC, 0}, {QUOLT_TIMER_ONE_SHOT, QUOLT_TIMER_MAX_DURATION_MS + 1}, {QUOLT_TIMER_ONE_SHOT, 0x80000000u}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.durationMs);
        unsigned none = 99;
        EXPECT_FALSE(QuoltTimerCreateStarted(recordCallback, nullptr, &none, r.mode, r.durationMs));
        EXPECT_EQ(0u, none);
    }
    // Nothing was left behind: every slot can still be filled.
    std::vector<unsigned> all;
    for (int i = 0; i < QUOLT_TIMER_SLOTS; ++i) all.push_back(create(i));
    for (unsigned each : all) EXPECT_NE(0u, each);
    unsigned full = 0;
    EXPECT_FALSE(QuoltTimerCreateStarted(recordCallback, nullptr, &full, QUOLT_TIMER_ONE_SHOT, 10));
    for (unsigned each : all) QuoltTimerDestroy(each);
}

// Records freed by destroys and by one-shot firings are used again for later timers: each new
// timer behaves as a fresh one (its own call-back, mode and duration, unarmed until started).
TEST_F(QuoltTimerTest, TimersMadeFromFreedRecordsBehaveAsNew) {
    for (int round = 0; round < 3; ++round) {
        std::vector<unsigned> ids;
        for (int i = 0; i < 40; ++i) {
            ids.push_back(create(1000 * round + i, i % 2 == 0 ? QUOLT_TIMER_ONE_SHOT : QUOLT_TIMER_KEPT));
            ASSERT_TRUE(QuoltTimerStart(ids.back(), i < 20 ? 60000 : 1));
        }
        for (int i = 0; i < 20; ++i) QuoltTimerDestroy(ids[size_t(i)]);
        ASSERT_TRUE(m_recorder.waitFor(20 * unsigned(round + 1)));
        for (int i = 20; i < 40; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(i % 2 != 0, QuoltTimerExists(ids[size_t(i)]) != 0);
            EXPECT_FALSE(QuoltTimerRunning(ids[size_t(i)]));
            QuoltTimerDestroy(ids[size_t(i)]);
        }
    }
    // Only the twenty started for 1 ms of each round fired, each with its own tag.
    std::vector<int> tags = m_recorder.tags();
    std::sort(tags.begin(), tags.end());
    std::vector<int> expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 20; i < 40; ++i) expected.push_back(1000 * round + i);
    }
    EXPECT_EQ(expected, tags);
}

TEST(QuoltTimerService, UsersAreCountedAndTheLastOneStopsTheService) {
    TimerRecorder recorder;
    Probe probe{&recorder, 1, 0};
    ASSERT_TRUE(QuoltTimerInitialise());
    ASSERT_TRUE(QuoltTimerInitialise());
    unsigned id = 0;
    ASSERT_TRUE(QuoltTimerCreate(recordCallback, &probe, &id, QUOLT_TIMER_KEPT));
    QuoltTimerTerminate();
    // One user left: the service still runs.
    EXPECT_TRUE(QuoltTimerExists(id));
    ASSERT_TRUE(QuoltTimerStart(id, 10));
    ASSERT_TRUE(recorder.waitFor(1));

    // The last user stops it; armed timers are dropped without their call-back (one armed for a
    // minute, so that it cannot expire on its own before the service stops however slow the
    // machine).
    ASSERT_TRUE(QuoltTimerStart(id, 60000));
    QuoltTimerTerminate();
    EXPECT_FALSE(QuoltTimerExists(id));
    EXPECT_FALSE(QuoltTimerRunning(id));
    unsigned other = 99;
    EXPECT_FALSE(QuoltTimerCreate(recordCallback, &probe, &other, QUOLT_TIMER_KEPT));
    EXPECT_EQ(0u, other);
    EXPECT_FALSE(QuoltTimerStart(id, 10));
    QuoltTimerTerminate();  // nothing running: nothing happens
    ZIDAD_Sleep(150);
    EXPECT_EQ(1u, recorder.count());

    // And it starts again afresh.
    ASSERT_TRUE(QuoltTimerInitialise());
    EXPECT_FALSE(QuoltTimerExists(id));
    ASSERT_TRUE(QuoltTimerCreate(recordCallback, &probe, &other, QUOLT_TIMER_ONE_SHOT));
    ASSERT_TRUE(QuoltTimerStart(other, 10));
    ASSERT_TRUE(recorder.waitFor(2));
    QuoltTimerTerminate();
}

// Moving the clock on fires the timers due within the step, in expiry order, and leaves a later
// one armed with what remains: hours-long timers of a simulated box fire without waiting hours.
TEST_F(QuoltTimerTest, AdvancingTheClockFiresTheTimersDueWithinTheStep) {
    unsigned twoHours = create(2), threeHours = create(3), tenHours = create(10);
    ASSERT_TRUE(QuoltTimerStart(threeHours, 3 * 3600000u));
    ASSERT_TRUE(QuoltTimerStart(twoHours, 2 * 3600000u));
    ASSERT_TRUE(QuoltTimerStart(tenHours, 10 * 3600000u));
    ASSERT_TRUE(QuoltTimerAdvance(4 * 3600000u));
    ASSERT_TRUE(m_recorder.waitFor(2));
    EXPECT_EQ((std::vector<int>{2, 3}), m_recorder.tags());
    EXPECT_TRUE(QuoltTimerRunning(tenHours));
    // The rest of the ten hours: six more fire it.
    ASSERT_TRUE(QuoltTimerAdvance(6 * 3600000u));
    ASSERT_TRUE(m_recorder.waitFor(3));
    EXPECT_EQ((std::vector<int>{2, 3, 10}), m_recorder.tags());
}

// A held clock lets no time pass by itself: a jump of the monotonic clock fires nothing; a timer
// fires when an advance reaches it, and the advance returns after its call-back; released, the
// clock runs on from where it stood, and a timer armed meanwhile fires by itself again.
TEST_F(QuoltTimerTest, AHeldClockMovesOnlyWhenAdvanced) {
    QuoltTimerHoldClock(1);
    unsigned soon = create(1), later = create(2);
    ASSERT_TRUE(QuoltTimerStart(soon, 10));
    ASSERT_TRUE(QuoltTimerStart(later, 20));
    ZIDAD_TimeSetTestOffset(2 * 3600000u);  // two hours pass on the monotonic clock
    ASSERT_TRUE(QuoltTimerAdvance(9));
    EXPECT_EQ(0u, m_recorder.count());
    ASSERT_TRUE(QuoltTimerAdvance(1));
    EXPECT_EQ((std::vector<int>{1}), m_recorder.tags());
    EXPECT_TRUE(QuoltTimerRunning(later));
    QuoltTimerHoldClock(0);
    ASSERT_TRUE(m_recorder.waitFor(2));
    EXPECT_EQ((std::vector<int>{1, 2}), m_recorder.tags());
}

// The clock as the timers see it: held, it stands still while the monotonic time moves on, and an
// advance moves it by just that much; released, it follows the monotonic time again; read with
// the service stopped, nothing.
TEST_F(QuoltTimerTest, TheClockReadIsTheTimersClock) {
    QuoltTimerHoldClock(1);
    long long before = -1, after = -1;
    ASSERT_TRUE(QuoltTimerReadClock(&before));
    ZIDAD_TimeSetTestOffset(3600000u);
    ASSERT_TRUE(QuoltTimerReadClock(&after));
    EXPECT_EQ(before, after);
    ASSERT_TRUE(QuoltTimerAdvance(5100000u));
    ASSERT_TRUE(QuoltTimerReadClock(&after));
    EXPECT_EQ(before + 5100000, after);
    QuoltTimerHoldClock(0);
    ZIDAD_TimeSetTestOffset(3600000u + 2000u);
    ASSERT_TRUE(QuoltTimerReadClock(&after));
    EXPECT_GE(after, before + 5102000);
    QuoltTimerTerminate();
    long long untouched = 7;
    EXPECT_FALSE(QuoltTimerReadClock(&untouched));
    EXPECT_EQ(7, untouched);
    ASSERT_TRUE(QuoltTimerInitialise());
}

}  // namespace quolttimertest
