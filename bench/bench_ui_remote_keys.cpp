// A remote key's round trip through the UI: the remote key press publisher (as the thread
// "remote" calls it) to the UI framework's bridge, the UI queue, the application's target on the
// UI thread and the answer back to the waiting caller. With the UI idle, and with 500 messages
// queued ahead of the key (posted while the UI thread was held, released as timing resumes), so
// that the key waits for them to be dispatched.
#include "bench/UIBenchSupport.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "tests/support/NullSetTop.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/AnyCommandThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <future>

namespace {

class FillerMessage : public UIAnyMessage {
public:
    int type() const override { return 0x2002; }
};

// Consumes every key.
class KeyApp : public UIApp {
public:
    ~KeyApp() override { exitRunningApplication(); }
    bool init(const UIAppInitParams& params) override {
        bool ok = UIApp::init(params);
        ready = true;
        return ok;
    }
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() == UIKeyPressMessage::MessageType) return true;
        return UIApp::handleMessage(message);
    }
    std::atomic<bool> ready{false};
};

ControlTaskCollaborators withKeys(AnyRemoteKeyPressPublisher* publisher) {
    ControlTaskCollaborators collaborators;
    collaborators.remoteKeyPressPublisher = publisher;
    return collaborators;
}

struct RunningUI {
    RunningUI() {
        app.startUI(&facade, false, nullptr);
        while (!app.ready.load()) std::this_thread::yield();
    }
    ~RunningUI() { app.exitApplication(); }
    RemoteKeyPressPublisher publisher{0};
    NullSetTop setTop;
    IVRAControlTask task{setTop, withKeys(&publisher)};
    IVRAControlInterface facade{task};
    KeyApp app;
};

void BM_RemoteKeyRoundTrip(benchmark::State& state) {
    const int backlog = static_cast<int>(state.range(0));
    RunningUI ui;
    long handled = 0;
    for (auto _ : state) {
        if (backlog > 0) {
            state.PauseTiming();
            uibench::queueBehindHeldUIThread(ui.app, [&] {
                for (int i = 0; i < backlog; ++i) ui.app.postMessage(new FillerMessage, true);
            });
            state.ResumeTiming();
        }
        handled += ui.publisher.remoteKeyPress(ZAZ_KEY_ZERO) ? 1 : 0;
    }
    if (handled != static_cast<long>(state.iterations())) state.SkipWithError("a key was not handled");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RemoteKeyRoundTrip)->Arg(0)->Arg(500)->UseRealTime();

}  // namespace
