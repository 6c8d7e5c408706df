// A key from the porting layer's key call-back (the installed function, as the IR receiver calls
// it) through the remote control's queue and thread "remote", the key manager's client that asks
// the remote key press publisher, to a listener that answers at once, until the key's result is
// back on the thread "remote". Beside it, the bare thread hand-off the path is built on: a
// std::mutex + std::condition_variable queue to a consumer thread that signals back.
#include "slx/av/AnyKeypressManager.h"
#include "ivra/RemoteControl.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "porting/system/zaz_keys.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The end of the path: counts each answered key and wakes the benchmark.
class Completion {
public:
    void done() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_changed.notify_one();
    }
    void waitFor(long count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_count = 0;
};

class AnsweringListener : public AnyRemoteKeyPressListener {
public:
    void remoteKeyPress(ZAZ_keypressId, AnyRemoteKeyPressResultCallback& callback) override { callback.keyPressHandled(true); }
};

// What the UI application client does for the key manager: it answers with the publisher's result.
class PublisherClient : public AnyKeypressManager {
public:
    PublisherClient(RemoteKeyPressPublisher& publisher, Completion& completion) : m_publisher(publisher), m_completion(completion) {}
    bool handleKeypress(ZAZ_keypressId& key) override {
        bool handled = m_publisher.remoteKeyPress(key);
        m_completion.done();
        return handled;
    }

private:
    RemoteKeyPressPublisher& m_publisher;
    Completion& m_completion;
};

void BM_RemoteKeyToListener(benchmark::State& state) {
    zaz_keys_clear_callbacks();
    RemoteKeyPressPublisher publisher;
    AnsweringListener listener;
    publisher.registerListener(&listener);
    Completion completion;
    PublisherClient client(publisher, completion);
    RemoteControl remote(&client, nullptr);
    if (!remote.initialise()) {
        state.SkipWithError("the remote control did not start");
        return;
    }
    ZAZ_KeypressCallback callback = zaz_keys_current_callback();
    long keys = 0;
    for (auto _ : state) {
        callback.function(ZAZ_KEY_SELECT, callback.data);
        completion.waitFor(++keys);
    }
    state.SetItemsProcessed(keys);
}
BENCHMARK(BM_RemoteKeyToListener)->UseRealTime();

void BM_ConditionVariableHandOff(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> queue;
    bool quit = false;
    Completion completion;
    std::thread consumer([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return quit || !queue.empty(); });
            if (quit) return;
            queue.pop_front();
            completion.done();
        }
    });
    long keys = 0;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(ZAZ_KEY_SELECT);
        }
        changed.notify_one();
        completion.waitFor(++keys);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    changed.notify_one();
    consumer.join();
    state.SetItemsProcessed(keys);
}
BENCHMARK(BM_ConditionVariableHandOff)->UseRealTime();

}  // namespace
