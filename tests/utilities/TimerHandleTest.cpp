/*
 * Runs each timer test against two interfaces, the quolt and the Solvane functions, which share
 * one timer service. A layer struct gives both the same static calls, and the typed fixture starts
 * the service before a test and ends it afterwards. Call-backs arrive on the service's thread and
 * go through a handler into a locked recorder, on which the tests wait. Every handle obtained has
 * to be cancelled, even after it fired, and several tests finish by proving that no slot stayed
 * occupied.
 */
#include "utilities/TimerHandle.h"

#include "utilities/QuoltTimer.h"

#include "TimerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace timerhandletest {

namespace {

using Clock = std::chrono::steady_clock;

// Passes the caller's id on as the recorder's tag. It holds a reference, so the recorder has to
// outlive it.
class RecordingHandler : public AnyTimeoutHandler {
public:
    explicit RecordingHandler(TimerRecorder& recorder) : m_recorder(recorder) {}
    void timeout(int id) override { m_recorder.record(id); }

private:
    TimerRecorder& m_recorder;
};

// The two layers, so that every test runs against both.
struct QuoltLayer {
    using Handle = quolt::TimerHandle;
    static Handle* set(AnyTimeoutHandler& h, int delay, int id, bool periodic) {
        return quolt::setTimer(h, delay, id, periodic);
    }
    static void cancel(Handle* handle) { quolt::cancelTimer(handle); }
    static void sleep(int ms) { quolt::sleep(ms); }
};

// Needs the same member names as the layer above, because the tests reach them through TypeParam
// only.
struct SolvaneLayer {
    using Handle = Solvane::TimerHandle;
    static Handle* set(AnyTimeoutHandler& h, int delay, int id, bool periodic) {
        return Solvane::setTimer(h, delay, id, periodic);
    }
    static void cancel(Handle* handle) { Solvane::cancelTimer(handle); }
    static void sleep(int ms) { Solvane::sleep(ms); }
};

template <class Layer>
class TimerHandleTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a service.
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override { QuoltTimerTerminate(); }

    // True when all 101 service slots are free (no timer was left behind).
    static bool allSlotsFree() {
        unsigned ids[QUOLT_TIMER_SLOTS];
        bool all = true;
        // The create call stands left of && so that it runs for every slot, even after one has
        // failed.
        for (unsigned& id : ids) all = QuoltTimerCreate(nullptr, nullptr, &id, QUOLT_TIMER_KEPT) && all;
        for (unsigned id : ids) QuoltTimerDestroy(id);
        return all;
    }

    // Declared before the handler, which is built with a reference to it.
    TimerRecorder m_recorder;
    RecordingHandler m_handler{m_recorder};
};

using Layers = testing::Types<QuoltLayer, SolvaneLayer>;
TYPED_TEST_SUITE(TimerHandleTest, Layers);

}  // namespace

TYPED_TEST(TimerHandleTest, OneShotCallsTheHandlerOnceWithTheCallersId) {
    // The fixture is a template base that depends on TypeParam, so its members are found only
    // through this->.
    auto* handle = TypeParam::set(this->m_handler, 30, 42, false);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(42, handle->id);
    EXPECT_NE(0u, handle->serviceId.load());
    ASSERT_TRUE(this->m_recorder.waitFor(1));
    // The delay was 30 ms, so 80 ms more would let a timer that wrongly repeats show a second
    // firing.
    ZIDAD_Sleep(80);
    ASSERT_EQ(1u, this->m_recorder.count());
    EXPECT_EQ(42, this->m_recorder.firings()[0].tag);
    EXPECT_EQ("Timers_task", this->m_recorder.firings()[0].thread);
    // Fired: the handle is detached and its service timer is gone.
    EXPECT_EQ(0u, handle->serviceId.load());
    TypeParam::cancel(handle);
    EXPECT_TRUE(this->allSlotsFree());
}

// Cancelling a fired one-shot handle only frees it: a timer that has taken its slot since runs on.
TYPED_TEST(TimerHandleTest, CancelOfAFiredOneShotOnlyFreesTheHandle) {
    // A delay of 0 is valid for a one-shot and fires without further waiting.
    auto* fired = TypeParam::set(this->m_handler, 0, 1, false);
    ASSERT_NE(nullptr, fired);
    ASSERT_TRUE(this->m_recorder.waitFor(1));
    auto* periodic = TypeParam::set(this->m_handler, 20, 2, true);
    ASSERT_NE(nullptr, periodic);
    // Read before the handle is cancelled, since the handle may not be touched after that while
    // the service id is still looked up.
    unsigned serviceId = periodic->serviceId.load();
    TypeParam::cancel(fired);
    EXPECT_TRUE(QuoltTimerRunning(serviceId));
    // One firing belongs to the one-shot, so three means that the periodic timer fired at least
    // twice.
    ASSERT_TRUE(this->m_recorder.waitFor(3));
    TypeParam::cancel(periodic);
    EXPECT_FALSE(QuoltTimerExists(serviceId));
}

TYPED_TEST(TimerHandleTest, PeriodicFiresUntilCancelled) {
    auto* handle = TypeParam::set(this->m_handler, 20, 7, true);
    ASSERT_NE(nullptr, handle);
    ASSERT_TRUE(this->m_recorder.waitFor(4));
    TypeParam::cancel(handle);
    // Counted after the cancel, from which point no call may come; the sleep spans five periods of
    // 20 ms.
    size_t fired = this->m_recorder.count();
    ZIDAD_Sleep(100);
    EXPECT_EQ(fired, this->m_recorder.count());
    for (const TimerFiring& f : this->m_recorder.firings()) EXPECT_EQ(7, f.tag);
    EXPECT_TRUE(this->allSlotsFree());
}

TYPED_TEST(TimerHandleTest, CancelledBeforeExpiryNeverFires) {
    auto* handle = TypeParam::set(this->m_handler, 50, 1, false);
    ASSERT_NE(nullptr, handle);
    TypeParam::cancel(handle);
    // Cancelling a null handle is allowed and does nothing.
    TypeParam::cancel(nullptr);
    ZIDAD_Sleep(150);
    EXPECT_EQ(0u, this->m_recorder.count());
    EXPECT_TRUE(this->allSlotsFree());
}

TYPED_TEST(TimerHandleTest, RefusedDelaysGiveNoHandleAndLeaveNoTimer) {
    struct Case {
        int delay;
        // The bounds depend on the kind: 0 is refused for a periodic timer only, and 90000001 is
        // one above the longest delay, which is accepted below.
        bool periodic;
    } cases[] = {{-1, false}, {90000001, false}, {-1, true}, {0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(nullptr, TypeParam::set(this->m_handler, c.delay, 1, c.periodic)) << c.delay << " " << c.periodic;
    }
    EXPECT_TRUE(this->allSlotsFree());
    auto* longest = TypeParam::set(this->m_handler, 90000000, 1, true);
    EXPECT_NE(nullptr, longest);
    TypeParam::cancel(longest);
}

TYPED_TEST(TimerHandleTest, NoHandleWhenEverySlotIsTaken) {
    unsigned ids[QUOLT_TIMER_SLOTS];
    for (unsigned& id : ids) ASSERT_TRUE(QuoltTimerCreate(nullptr, nullptr, &id, QUOLT_TIMER_KEPT));
    // Setting a timer reports the lack of a slot with a null handle; once the slots are released
    // the same call succeeds.
    EXPECT_EQ(nullptr, TypeParam::set(this->m_handler, 10, 1, false));
    for (unsigned id : ids) QuoltTimerDestroy(id);
    auto* handle = TypeParam::set(this->m_handler, 10, 1, false);
    EXPECT_NE(nullptr, handle);
    TypeParam::cancel(handle);
}

TYPED_TEST(TimerHandleTest, SleepWaitsAndANegativeTimeDoesNotWait) {
    Clock::time_point start = Clock::now();
    TypeParam::sleep(30);
    // Compared with 29 and not 30 because msSince() cuts fractions off: 29.9 ms counts as 29.
    EXPECT_GE(msSince(start, Clock::now()), 29);
    start = Clock::now();
    TypeParam::sleep(-5);
    EXPECT_LT(msSince(start, Clock::now()), 1000);
}

namespace {

// Tells when its call-back has begun, then works on for a while: the owner's cancel must not
// return (and let the owner free this handler) until the call-back has ended.
class SlowHandler : public AnyTimeoutHandler {
public:
    void timeout(int) override {
        // Set before the sleep, so the test can cancel while the call-back is certainly still at
        // work.
        m_begun.store(true);
        ZIDAD_Sleep(100);
        m_ended.store(true);
    }
    std::atomic<bool> m_begun{false};
    std::atomic<bool> m_ended{false};
};

// Cancels its own fired handle from inside the call-back, as an owner that re-arms would.
template <class Layer>
class SelfCancellingHandler : public AnyTimeoutHandler {
public:
    void timeout(int) override {
        // The exchange hands the handle to exactly one side, the call-back or the test's final
        // cancel; the other gets null. Cancelling here must not wait for the running call-back,
        // which would be waiting for itself.
        Layer::cancel(m_handle.exchange(nullptr));
        m_done.store(true);
    }
    std::atomic<typename Layer::Handle*> m_handle{nullptr};
    std::atomic<bool> m_done{false};
};

}  // namespace

TYPED_TEST(TimerHandleTest, CancelOfAFiringOneShotWaitsForItsCallBack) {
    SlowHandler handler;
    auto* handle = TypeParam::set(handler, 0, 1, false);
    ASSERT_NE(nullptr, handle);
    Clock::time_point start = Clock::now();
    while (!handler.m_begun.load() && msSince(start, Clock::now()) < 5000) ZIDAD_Sleep(1);
    // Without a call-back under way the cancel below would prove nothing about waiting.
    ASSERT_TRUE(handler.m_begun.load());
    TypeParam::cancel(handle);
    EXPECT_TRUE(handler.m_ended.load());
}

TYPED_TEST(TimerHandleTest, ACallBackMayCancelItsOwnFiredHandle) {
    SelfCancellingHandler<TypeParam> handler;
    // The 30 ms give the test time to store the handle before the call-back fetches it.
    auto* handle = TypeParam::set(handler, 30, 1, false);
    ASSERT_NE(nullptr, handle);
    handler.m_handle.store(handle);
    Clock::time_point start = Clock::now();
    while (!handler.m_done.load() && msSince(start, Clock::now()) < 5000) ZIDAD_Sleep(1);
    EXPECT_TRUE(handler.m_done.load());
    // Had the timer fired before the handle was handed over, it is still to be cancelled.
    TypeParam::cancel(handler.m_handle.exchange(nullptr));
    EXPECT_TRUE(this->allSlotsFree());
}

}  // namespace timerhandletest
