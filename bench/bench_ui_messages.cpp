// UI messages per second from another thread to a target on the UI thread: posted blocking to a
// running application's target, with the UI idle and with 500 messages already queued before the
// measured ones (the queue holds 512, so most of the measured posts are kept beyond it and
// queued as the pump makes room). The baseline is the same number of messages through a plain
// std::mutex + std::condition_variable queue to a consumer thread that calls the same handler.
#include "bench/UIBenchSupport.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "tests/support/NullSetTop.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/AnyCommandThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const int kMessages = 2000;

class CountedMessage : public UIAnyMessage {
public:
    explicit CountedMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    int type() const override { return 0x2001; }
};

class CountingTarget : public UIMessageTarget {
public:
    explicit CountingTarget(UIFramework& framework) : UIMessageTarget(framework) {}
    bool handleMessage(const UIAnyMessage&) override {
        count.fetch_add(1, std::memory_order_release);
        return true;
    }
    void enable() { enableTargetSlot(); }
    std::atomic<long> count{0};
};

class BenchApp : public UIApp {
public:
    ~BenchApp() override { exitRunningApplication(); }
};

struct RunningUI {
    RunningUI() : target(app.framework()) {
        app.startUI(&facade, false, nullptr);
        onUIThread([this] { target.enable(); });
    }
    ~RunningUI() { app.exitApplication(); }
    void onUIThread(std::function<void()> f) {
        std::promise<void> done;
        app.framework().commandThread()->enqueueCommand(new FunctionCommand([&] {
            f();
            done.set_value();
        }));
        done.get_future().wait();
    }
    NullSetTop setTop;
    IVRAControlTask task{setTop, ControlTaskCollaborators()};
    IVRAControlInterface facade{task};
    BenchApp app;
    CountingTarget target;
};

void BM_UIMessagesToATarget(benchmark::State& state) {
    const int backlog = static_cast<int>(state.range(0));
    RunningUI ui;
    CountedPointerOfUIMessageTargetPtr handle = ui.target.targetHandle();
    long expected = 0;
    for (auto _ : state) {
        if (backlog > 0) {
            state.PauseTiming();
            uibench::queueBehindHeldUIThread(ui.app, [&] {
                for (int i = 0; i < backlog; ++i) ui.app.postMessage(new CountedMessage(handle), true);
                expected += backlog;
            });
            state.ResumeTiming();
        }
        for (int i = 0; i < kMessages; ++i) ui.app.postMessage(new CountedMessage(handle), true);
        expected += kMessages;
        while (ui.target.count.load(std::memory_order_acquire) < expected) std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations() * (kMessages + backlog));
}
BENCHMARK(BM_UIMessagesToATarget)->Arg(0)->Arg(500)->UseRealTime();

// The baseline: an unbounded mutex-guarded queue to one consumer thread calling the handler.
void BM_BaselineMutexQueue(benchmark::State& state) {
    const int backlog = static_cast<int>(state.range(0));
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::unique_ptr<UIAnyMessage>> queue;
    bool stop = false;
    UIFramework framework;
    CountingTarget target(framework);
    std::thread consumer([&] {
        for (;;) {
            std::unique_ptr<UIAnyMessage> m;
            {
                std::unique_lock<std::mutex> guard(lock);
                ready.wait(guard, [&] { return stop || !queue.empty(); });
                if (queue.empty()) return;
                m = std::move(queue.front());
                queue.pop_front();
            }
            target.handleMessage(*m);
        }
    });
    CountedPointerOfUIMessageTargetPtr handle = target.targetHandle();
    long expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMessages + backlog; ++i) {
            {
                std::lock_guard<std::mutex> guard(lock);
                queue.emplace_back(new CountedMessage(handle));
            }
            ready.notify_one();
        }
        expected += kMessages + backlog;
        while (target.count.load(std::memory_order_acquire) < expected) std::this_thread::yield();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    ready.notify_one();
    consumer.join();
    state.SetItemsProcessed(state.iterations() * (kMessages + backlog));
}
BENCHMARK(BM_BaselineMutexQueue)->Arg(0)->Arg(500)->UseRealTime();

}  // namespace
