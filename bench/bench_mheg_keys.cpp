// A remote key from the porting layer's key call-back through the remote control's thread
// "remote" and the key press manager to the MHEG client, which holds the MHEG plane and so is
// first on the key stack, up to the engine's answer (an engine table that takes the key); beside
// it, in the same run, the same key through the key stack to the UI client's listener with no
// MHEG client on the stack. Both over the real arbitrator, resource access and resource managers.
#include "bench/KeyCompletion.h"
#include "bench/RemoteSelectLoop.h"
#include "hal/zaze/Factory.h"
#include "ivra/ApplicationClient.h"
#include "ivra/RemoteControl.h"
#include "ivra/diru/MHEGClient.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "porting/system/zaz_keys.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/ZazOsd.h"
#include "slx/selection/AnyMhegEngineEntryPoints.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using Completion = KeyCompletion;

// An engine that takes every key at once.
class TakingEngine : public NotRunningMhegEngine {
public:
    explicit TakingEngine(Completion& completion) : m_completion(completion) {}
    bool mhegSendKeypress(DIRU_KeypressId) override {
        m_completion.done();
        return true;
    }

private:
    Completion& m_completion;
};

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

// The resource side both paths share: one MHEG and one UI plane, the key stack following them.
struct KeyStack {
    ZazOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    KeypressManager keys;
    AudioResourceManager audio{arbitrator};
    VideoResourceManager video{arbitrator};
    std::unique_ptr<OSDResourceManager> mhegPlane;
    std::unique_ptr<ApplicationClient> ui;

    bool start() {
        osdplanes::start();
        if (!factory.initialise() || !access.initialise() || !keys.initialise() || !audio.initialise(1) || !video.initialise(1)) return false;
        mhegPlane.reset(new OSDResourceManager(arbitrator, factory));
        if (!mhegPlane->initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::MHEG))) return false;
        mhegPlane->setTopOsdClientListener(&keys);
        ui.reset(new ApplicationClient(keys, arbitrator, access, audio, *mhegPlane, video));
        keys.registerTopOSDClient(nullptr);
        return true;
    }
    ~KeyStack() {
        ui.reset();
        mhegPlane.reset();
        osdplanes::stop();
    }
};

void BM_RemoteKeyToTheMhegEngine(benchmark::State& state) {
    zaz_keys_clear_callbacks();
    KeyStack stack;
    if (!stack.start()) {
        state.SkipWithError("the resource side did not start");
        return;
    }
    Completion completion;
    TakingEngine engine(completion);
    setMhegEngineEntryPoints(&engine);
    MHEGClient::Collaborators with;
    with.keys = &stack.keys;
    with.arbitrator = &stack.arbitrator;
    with.access = &stack.access;
    with.audioManager = &stack.audio;
    with.osdManager = stack.mhegPlane.get();
    with.videoManager = &stack.video;
    {
        MHEGClient client(with);
        client.requestResources();
        client.enabledByUI();
        client.enabledByServiceSupervisor();
        if (!client.isKeyClient() || stack.keys.getKeypressStackClient(0) != &client.resourceClient()) {
            state.SkipWithError("the MHEG client is not first on the key stack");
        } else {
            pressSelectUntilDone(state, stack.keys, completion);
        }
    }
    setMhegEngineEntryPoints(nullptr);
}
BENCHMARK(BM_RemoteKeyToTheMhegEngine)->UseRealTime();

void BM_RemoteKeyThroughTheStackToTheUi(benchmark::State& state) {
    zaz_keys_clear_callbacks();
    KeyStack stack;
    if (!stack.start()) {
        state.SkipWithError("the resource side did not start");
        return;
    }
    Completion completion;
    CompletingListener listener(completion);
    stack.ui->getRemoteKeyPressPublisher()->registerListener(&listener);
    pressSelectUntilDone(state, stack.keys, completion);
    stack.ui->getRemoteKeyPressPublisher()->deregisterListener(&listener);
}
BENCHMARK(BM_RemoteKeyThroughTheStackToTheUi)->UseRealTime();

}  // namespace
