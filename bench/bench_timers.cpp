// Timer start and cancel through the timer service (QuoltTimerStart + QuoltTimerStop) and through
// the handle layer (setTimer + cancelTimer), beside a baseline doing the same work: a std::multimap
// of deadlines under a std::mutex, served by a thread waiting on a condition variable that is
// woken when a start changes the earliest deadline.
//
// Two situations: "Head", nothing else armed, so every start makes a new earliest timer and wakes
// the timer thread; "Behind", sixteen timers due earlier are armed, so a start wakes nobody.
#include "utilities/QuoltTimer.h"
#include "utilities/TimerHandle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const unsigned kDelayMs = 3600000;     // never expires during a run
const unsigned kEarlierMs = 1800000;   // the timers a "Behind" start goes behind
const int kEarlierTimers = 16;

void nothing(void*) {}

class BaselineTimers {
public:
    using Clock = std::chrono::steady_clock;

    struct Timer {
        void (*callback)(void*);
        void* userData;
        bool armed;
        std::multimap<Clock::time_point, Timer*>::iterator position;
    };

    BaselineTimers() : m_thread([this] { run(); }) {}

    ~BaselineTimers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void start(Timer* timer, unsigned ms) {
        Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (timer->armed) m_active.erase(timer->position);
        // upper_bound keeps timers due together in start order.
        timer->position = m_active.emplace_hint(m_active.upper_bound(deadline), deadline, timer);
        timer->armed = true;
        bool newHead = timer->position == m_active.begin();
        lock.unlock();
        if (newHead) m_wake.notify_one();
    }

    bool stop(Timer* timer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!timer->armed) return false;
        m_active.erase(timer->position);
        timer->armed = false;
        return true;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (m_active.empty()) {
                m_wake.wait(lock);
                continue;
            }
            auto head = m_active.begin();
            if (head->first > Clock::now()) {
                m_wake.wait_until(lock, head->first);
                continue;
            }
            Timer* timer = head->second;
            m_active.erase(head);
            timer->armed = false;
            timer->callback(timer->userData);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, Timer*> m_active;
    bool m_stopping = false;
    std::thread m_thread;
};

class NullHandler : public AnyTimeoutHandler {
public:
    void timeout(int) override {}
};

// Arms the earlier timers of the "Behind" situation in the service; returns their ids.
std::vector<unsigned> armEarlierServiceTimers(bool behind) {
    std::vector<unsigned> ids;
    for (int i = 0; behind && i < kEarlierTimers; ++i) {
        unsigned id = 0;
        QuoltTimerCreate(nothing, nullptr, &id, QUOLT_TIMER_KEPT);
        QuoltTimerStart(id, kEarlierMs);
        ids.push_back(id);
    }
    return ids;
}

void BM_QuoltTimerStartStop(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    QuoltTimerInitialise();
    std::vector<unsigned> earlier = armEarlierServiceTimers(behind);
    unsigned id = 0;
    QuoltTimerCreate(nothing, nullptr, &id, QUOLT_TIMER_KEPT);
    int64_t refused = 0;
    for (auto _ : state) {
        if (!QuoltTimerStart(id, kDelayMs)) ++refused;
        QuoltTimerStop(id);
    }
    QuoltTimerDestroy(id);
    for (unsigned each : earlier) QuoltTimerDestroy(each);
    QuoltTimerTerminate();
    state.SetItemsProcessed(state.iterations());
    // Starts that armed the timer but found the timer thread's wake-up queue full.
    state.counters["wakeup_not_queued"] = benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kAvgIterations);
}

void BM_QuoltSetTimerCancelTimer(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    QuoltTimerInitialise();
    std::vector<unsigned> earlier = armEarlierServiceTimers(behind);
    NullHandler handler;
    int64_t failed = 0;
    for (auto _ : state) {
        quolt::TimerHandle* handle = quolt::setTimer(handler, kDelayMs, 1, false);
        if (handle == nullptr) ++failed;
        quolt::cancelTimer(handle);
    }
    for (unsigned each : earlier) QuoltTimerDestroy(each);
    QuoltTimerTerminate();
    state.SetItemsProcessed(state.iterations());
    state.counters["failed"] = benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgIterations);
}

void BM_BaselineStartStop(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    BaselineTimers timers;
    std::vector<BaselineTimers::Timer> earlier(behind ? kEarlierTimers : 0, BaselineTimers::Timer{nothing, nullptr, false, {}});
    for (BaselineTimers::Timer& t : earlier) timers.start(&t, kEarlierMs);
    BaselineTimers::Timer timer{nothing, nullptr, false, {}};
    for (auto _ : state) {
        timers.start(&timer, kDelayMs);
        timers.stop(&timer);
    }
    for (BaselineTimers::Timer& t : earlier) timers.stop(&t);
    state.SetItemsProcessed(state.iterations());
}

// The same as the handle layer: a timer record is allocated per set and freed per cancel.
void BM_BaselineSetCancel(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    BaselineTimers timers;
    std::vector<BaselineTimers::Timer> earlier(behind ? kEarlierTimers : 0, BaselineTimers::Timer{nothing, nullptr, false, {}});
    for (BaselineTimers::Timer& t : earlier) timers.start(&t, kEarlierMs);
    for (auto _ : state) {
        BaselineTimers::Timer* timer = new BaselineTimers::Timer{nothing, nullptr, false, {}};
        timers.start(timer, kDelayMs);
        timers.stop(timer);
        delete timer;
    }
    for (BaselineTimers::Timer& t : earlier) timers.stop(&t);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Argument "behind": 0 every start is the new earliest timer, 1 sixteen earlier timers are armed.
BENCHMARK(BM_QuoltTimerStartStop)->ArgName("behind")->Arg(0)->Arg(1);
BENCHMARK(BM_BaselineStartStop)->ArgName("behind")->Arg(0)->Arg(1);
BENCHMARK(BM_QuoltSetTimerCancelTimer)->ArgName("behind")->Arg(0)->Arg(1);
BENCHMARK(BM_BaselineSetCancel)->ArgName("behind")->Arg(0)->Arg(1);
