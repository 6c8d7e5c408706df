// The control task's two paths for an event. Messages per second that another thread posts to the
// task, which dispatches each under the task mutex, deletes it and re-evaluates its idle tuners,
// beside a std::mutex + std::condition_variable queue whose consumer thread only deletes. And one
// notification of the tuner status publisher to 1 and to 8 listeners, beside a loop over
// std::function listeners under a std::mutex.
#include "ivra/IVRAControlTask.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const int kMessagesPerIteration = 10000;

// A message of a type the task has no handler for: dispatched, deleted, counted.
class BenchMessage : public AnyMessage {
public:
    explicit BenchMessage(std::atomic<int>& handled) : m_handled(handled) {}
    ~BenchMessage() override { m_handled.fetch_add(1, std::memory_order_release); }
    int type() const override { return 99; }

private:
    std::atomic<int>& m_handled;
};

void BM_ControlTaskMessages(benchmark::State& state) {
    QuoltTimerInitialise();
    TestTuner tuner(0);
    TestSetTop setTop({&tuner});
    TestEITCacheController controller;
    ControlTaskCollaborators collaborators;
    collaborators.eitCacheController = &controller;
    {
        IVRAControlTask task(setTop, collaborators);
        if (!task.initialise()) state.SkipWithError("the control task did not start");
        std::atomic<int> handled(0);
        for (auto _ : state) {
            handled.store(0);
            std::thread poster([&] {
                for (int i = 0; i < kMessagesPerIteration; ++i) {
                    BenchMessage* message = new BenchMessage(handled);
                    while (!task.postMessage(message)) std::this_thread::yield();
                }
            });
            poster.join();
            while (handled.load(std::memory_order_acquire) < kMessagesPerIteration) std::this_thread::yield();
            controller.taken();
        }
        state.SetItemsProcessed(state.iterations() * kMessagesPerIteration);
    }
    QuoltTimerTerminate();
}
BENCHMARK(BM_ControlTaskMessages)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: a queue of message objects under one mutex; its consumer deletes each one.
void BM_BaselineMessages(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<AnyMessage*> queue;
    bool stop = false;
    std::atomic<int> handled(0);
    std::thread consumer([&] {
        for (;;) {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [&] { return stop || !queue.empty(); });
            if (queue.empty()) return;
            AnyMessage* message = queue.front();
            queue.pop_front();
            guard.unlock();
            delete message;
        }
    });
    for (auto _ : state) {
        handled.store(0);
        std::thread poster([&] {
            for (int i = 0; i < kMessagesPerIteration; ++i) {
                BenchMessage* message = new BenchMessage(handled);
                {
                    std::lock_guard<std::mutex> guard(lock);
                    queue.push_back(message);
                }
                wake.notify_one();
            }
        });
        poster.join();
        while (handled.load(std::memory_order_acquire) < kMessagesPerIteration) std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    wake.notify_one();
    consumer.join();
    state.SetItemsProcessed(state.iterations() * kMessagesPerIteration);
}
BENCHMARK(BM_BaselineMessages)->UseRealTime()->Unit(benchmark::kMillisecond);

class CountingListener : public AnyTunerStatusListener {
public:
    void tuneStarted(const TransportStreamAddress&, int tuner) override { count += tuner + 1; }
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, int) override {}
    void lockFailed(const TransportStreamAddress&, int) override {}
    void lockInProgress(const TransportStreamAddress&, int) override {}
    void lostLock(const TransportStreamAddress&, int) override {}
    void lockSucceededAnalog(const TransportStreamAddress&, int) override {}
    void lockFailedAnalog(const TransportStreamAddress&, int) override {}
    long count = 0;
};

void BM_PublisherNotification(benchmark::State& state) {
    TunerStatusPublisher publisher;
    std::vector<CountingListener> listeners(static_cast<size_t>(state.range(0)));
    for (CountingListener& listener : listeners) publisher.registerListener(&listener);
    TransportStreamAddress address;
    for (auto _ : state) publisher.tuneStarted(address, 1);
    benchmark::DoNotOptimize(listeners[0].count);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PublisherNotification)->Arg(1)->Arg(8);

// The baseline: the same listeners called through std::function under a std::mutex.
void BM_BaselineNotification(benchmark::State& state) {
    std::vector<CountingListener> listeners(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(const TransportStreamAddress&, int)>> calls;
    for (CountingListener& listener : listeners) {
        calls.push_back([&listener](const TransportStreamAddress& a, int tuner) { listener.tuneStarted(a, tuner); });
    }
    std::mutex lock;
    TransportStreamAddress address;
    for (auto _ : state) {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& call : calls) call(address, 1);
    }
    benchmark::DoNotOptimize(listeners[0].count);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineNotification)->Arg(1)->Arg(8);

}  // namespace
