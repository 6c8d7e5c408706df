// A key from the porting layer's key call-back (the installed function, as the IR receiver calls
// it) through the remote control's queue and thread "remote", the key manager's client that asks
// the remote key press publisher, to a listener that answers at once, until the key's result is
// back on the thread "remote"; the same key through the real key stack: the key press manager and
// the UI application client, whose publisher offers it to the listener. Beside them, the bare
// thread hand-off the path is built on: a std::mutex + std::condition_variable queue to a
// consumer thread that signals back.
#include "bench/KeyCompletion.h"
#include "bench/RemoteSelectLoop.h"
#include "hal/zaze/Factory.h"
#include "ivra/ApplicationClient.h"
#include "ivra/RemoteControl.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "porting/system/zaz_keys.h"
#include "slx/av/AnyKeypressManager.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/ZazOsd.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Completion = KeyCompletion;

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
    pressSelectUntilDone(state, client, completion);
}
BENCHMARK(BM_RemoteKeyToListener)->UseRealTime();

class CompletingListener : public AnyRemoteKeyPressListener {
public:
    explicit CompletingListener(Completion& completion) : m_completion(completion) {}
    void remoteKeyPress(ZAZ_keypressId, AnyRemoteKeyPressResultCallback& callback) override {
        callback.keyPressHandled(true);
        m_completion.done();
    }

private:
    Completion& m_completion;
};

void BM_KeyThroughTheStackToAListener(benchmark::State& state) {
    zaz_keys_clear_callbacks();
    ZazOsd osd;
    zaze::Factory factory(osd);
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    KeypressManager keys;
    if (!access.initialise() || !keys.initialise()) {
        state.SkipWithError("no mutexes");
        return;
    }
    AudioResourceManager audio(arbitrator);
    VideoResourceManager video(arbitrator);
    OSDResourceManager osdManager(arbitrator, factory);
    ApplicationClient ui(keys, arbitrator, access, audio, osdManager, video);
    keys.registerTopOSDClient(nullptr);
    Completion completion;
    CompletingListener listener(completion);
    ui.getRemoteKeyPressPublisher()->registerListener(&listener);
    pressSelectUntilDone(state, keys, completion);
    ui.getRemoteKeyPressPublisher()->deregisterListener(&listener);
}
BENCHMARK(BM_KeyThroughTheStackToAListener)->UseRealTime();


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
