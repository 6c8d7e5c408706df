// Keys at the simulated remote (the console's test keys, taken by the thread "remote") in the
// running receiver: through the key manager, the UI application client's publisher and the bridge
// to the UI thread and back. A listener registered after the bridge sees every key the UI did not
// handle, so each path shows its one answer: consumed, not consumed, a nested loop, the standby
// gate, a full queue, and a UI that stays silent past the publisher's answer time-out.
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/AnyGuidancePublisher.h"
#include "ivra/publishers/AnyIPTunerEventPublisher.h"
#include "ivra/publishers/AnyImageDecodedNotificationPublisher.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusPublisher.h"
#include "ivra/publishers/AnyMediaFileInformationPublisher.h"
#include "ivra/publishers/AnyMouseEventPublisher.h"
#include "ivra/publishers/AnyReminderPublisher.h"
#include "ivra/publishers/AnyRemovableDeviceStatePublisher.h"
#include "ivra/publishers/AnyServiceChangedMessagePublisher.h"
#include "ivra/publishers/AnyServiceListUpdatePublisher.h"
#include "ivra/publishers/AnySocketPublisher.h"
#include "ivra/publishers/AnyTransportStreamMessagePublisher.h"
#include "ivra/publishers/AnyTuningUpdatePublisher.h"
#include "ivra/publishers/AnyUpdateMonitorPublisher.h"
#include "ivra/publishers/AnyVideoEventPublisher.h"
#include "ivra/publishers/CommandPublisher.h"
#include "ivra/publishers/ExternalVideoStatusChangedPublisher.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "ivra/publishers/NetworkChangePublisher.h"
#include "ivra/publishers/TeletextNotificationPublisher.h"
#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ivra/StandardSettop.h"
#include "ivra/UIFactory.h"
#include "ivra/publishers/AnyRemoteKeyPressListener.h"
#include "ivra/publishers/AnyRemoteKeyPressPublisher.h"
#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFrameworkTask.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIQuitMessage.h"
#include "ui_framework_src/UIVideoDecodingErrorMessage.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace uiframeworkremotekeystest {

const unsigned kWaitMs = 60000;
const int kOk = 526;

enum class Mode { Consume, Pass, Nested, Silent };

// The application the test's UI factory makes: it holds the OSD (so the UI client's keys come
// first) and treats keys as the test says.
class KeyApp : public UIApp {
public:
    ~KeyApp() override { exitRunningApplication(); }
    bool init(const UIAppInitParams& params) override {
        bool ok = UIApp::init(params);
        framework().requestOSD();
        ready = true;
        return ok;
    }
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() != UIKeyPressMessage::MessageType) return UIApp::handleMessage(message);
        ++keys;
        switch (mode.load()) {
            case Mode::Consume:
                return true;
            case Mode::Pass:
                return false;
            case Mode::Nested:
                // A dialog's loop: the key is answered "handled" as the loop begins; the loop
                // ends with the next message.
                inNested = true;
                framework().pumpMessage(false);
                inNested = false;
                return false;
            case Mode::Silent:
                silentUntil.wait();
                return true;
        }
        return false;
    }
    std::atomic<Mode> mode{Mode::Consume};
    std::atomic<int> keys{0};
    std::atomic<bool> ready{false};
    std::atomic<bool> inNested{false};
    std::shared_future<void> silentUntil;
};

KeyApp* g_app = nullptr;

class KeyFactory : public UIFactory {
public:
    SolvaneUser* createUIApp() override { return g_app = new KeyApp; }
};

void createKeyFactory() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new KeyFactory);
}

// After the bridge: every key the UI answered "not handled" comes here; it takes them.
class Observer : public AnyRemoteKeyPressListener {
public:
    void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& result) override {
        std::lock_guard<std::mutex> guard(lock);
        offered.push_back(key);
        result.keyPressHandled(true);
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(lock);
        return offered.size();
    }
    std::mutex lock;
    std::vector<int> offered;
};

void pressOk() {
    char line[] = "key_ok";
    ASSERT_TRUE(DebugCommandList::instance().call(line));
}

// A software profile holding only the publisher's answer time-out, attached while it lives.
class AnswerTimeoutProfile : public AttachedSoftwareProfile {
public:
    explicit AnswerTimeoutProfile(unsigned ms) : AttachedSoftwareProfile(builder(ms)) {}

private:
    static ProfileImageBuilder builder(unsigned ms) {
        ProfileImageBuilder software(PROFILE_SOFTWARE);
        software.setNumber("Config/RemoteKeyPress", "AnswerTimeoutMs", ms);
        return software;
    }
};

class RemoteKeysInTheReceiver : public ::testing::Test {
protected:
    // The publisher's answer time-out: 0 waits for the UI without limit, so no path but the
    // silent one depends on how fast a loaded machine runs the UI thread.
    virtual unsigned answerTimeoutMs() const { return 0; }
    void SetUp() override {
        profile.reset(new AnswerTimeoutProfile(answerTimeoutMs()));
        ASSERT_TRUE(profile->attached);
        setUIFactoryMaker(createKeyFactory);
        setTop.reset(new StandardSettop);
        ASSERT_TRUE(setTop->initialise(nullptr));
        ASSERT_TRUE(testsupport::waitFor([] { return g_app != nullptr && g_app->ready.load(); }, kWaitMs));
        publisher = setTop->uiControlTask()->getRemoteKeyPressPublisher();
        ASSERT_NE(nullptr, publisher);
        ASSERT_TRUE(publisher->registerListener(&observer));
    }
    void TearDown() override {
        if (publisher != nullptr) publisher->deregisterListener(&observer);
        if (setTop) setTop->exitApplication();
        setTop.reset();
        g_app = nullptr;
        setUIFactoryMaker(nullptr);
        profile.reset();
    }
    KeyApp& app() { return *g_app; }
    // Holds the UI thread in a command until the returned promise is kept; returns once it holds.
    // The command keeps its own copies of the flag and the future: the UI thread may still leave
    // its wait after the test body has ended.
    std::promise<void> holdUIThread() {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::shared_ptr<std::atomic<bool>> busy = std::make_shared<std::atomic<bool>>(false);
        app().framework().commandThread()->enqueueCommand(new FunctionCommand([busy, released] {
            *busy = true;
            released.wait();
        }));
        EXPECT_TRUE(testsupport::waitFor([&] { return busy->load(); }, kWaitMs));
        return release;
    }
    // Waits until the UI has seen n keys and the observer m.
    void expectCounts(int uiKeys, size_t observed) {
        EXPECT_TRUE(testsupport::waitFor([&] { return app().keys.load() == uiKeys && observer.count() == observed; }, kWaitMs))
            << "UI " << app().keys.load() << " observer " << observer.count();
    }

    TempRoot root;
    std::unique_ptr<AnswerTimeoutProfile> profile;
    std::unique_ptr<StandardSettop> setTop;
    AnyRemoteKeyPressPublisher* publisher = nullptr;
    Observer observer;
};

TEST_F(RemoteKeysInTheReceiver, AKeyGetsExactlyOneAnswerOnEveryPath) {
    ASSERT_EQ(0u, dynamic_cast<RemoteKeyPressPublisher&>(*publisher).answerTimeoutMs());
    // Consumed: the observer never sees it.
    app().mode = Mode::Consume;
    pressOk();
    expectCounts(1, 0);
    // Not consumed: the UI's "not handled" passes it on once.
    app().mode = Mode::Pass;
    pressOk();
    expectCounts(2, 1);
    // A nested loop answers "handled" as it begins; the key's later "not handled" is not a
    // second answer.
    app().mode = Mode::Nested;
    pressOk();
    ASSERT_TRUE(testsupport::waitFor([&] { return app().inNested.load(); }, kWaitMs));
    app().postMessage(new UIVideoDecodingErrorMessage, true);
    ASSERT_TRUE(testsupport::waitFor([&] { return !app().inNested.load(); }, kWaitMs));
    app().mode = Mode::Consume;
    pressOk();
    expectCounts(4, 1);
    // The standby gate: "not handled" at once, the UI never sees the key.
    AnyStandbyClient* standby = app().standbyClient();
    standby->standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    pressOk();
    expectCounts(4, 2);
    standby->standbyStatus(AnyStandbyClient::LEFT_STANDBY);
    pressOk();
    expectCounts(5, 2);

    // A full queue while the UI thread is busy: "not handled" at once.
    std::promise<void> release = holdUIThread();
    for (int i = 0; i < UIFrameworkTask::QueueCapacity + 10; ++i) app().postMessage(new UIVideoDecodingErrorMessage, true);
    pressOk();
    expectCounts(5, 3);
    release.set_value();
    std::lock_guard<std::mutex> guard(observer.lock);
    for (int key : observer.offered) EXPECT_EQ(kOk, key);
}

// A key still queued when the application's run loop ends (a quit queued before it while the UI
// thread was busy) is never dispatched: the UI thread deletes it, and the message answers "not
// handled" as it goes, so the key passes on once.
TEST_F(RemoteKeysInTheReceiver, AKeyFlushedAtTheEndOfTheRunLoopGetsOneNotHandled) {
    std::promise<void> release = holdUIThread();
    UIFrameworkTask& task = *app().framework().uiFrameworkTask();
    app().postMessage(new UIQuitMessage, true);
    unsigned before = task.queuedMessages();
    pressOk();
    // The key waits behind the quit.
    ASSERT_TRUE(testsupport::waitFor([&] { return task.queuedMessages() > before; }, kWaitMs));
    release.set_value();
    expectCounts(0, 1);
    std::lock_guard<std::mutex> guard(observer.lock);
    EXPECT_EQ(std::vector<int>{kOk}, observer.offered);
}

// With the profile's 3000 ms: a UI that stays silent (until the key has moved on) gets the
// publisher's own "not handled", which passes the key on; the UI's late answer is dropped.
class RemoteKeysWithTheAnswerTimeOut : public RemoteKeysInTheReceiver {
protected:
    unsigned answerTimeoutMs() const override { return 3000; }
};

TEST_F(RemoteKeysWithTheAnswerTimeOut, ASilentUIGetsThePublishersNotHandledAndItsLateAnswerIsDropped) {
    ASSERT_EQ(3000u, dynamic_cast<RemoteKeyPressPublisher&>(*publisher).answerTimeoutMs());
    std::promise<void> speak;
    app().silentUntil = speak.get_future().share();
    app().mode = Mode::Silent;
    pressOk();
    expectCounts(1, 1);
    speak.set_value();
    app().mode = Mode::Consume;
    pressOk();
    expectCounts(2, 1);
}

// Whether the publisher holds the listener: a registration it refuses means it does. The probe's
// own registration is taken back; a publisher that keeps duplicates has appended one even when it
// answered "registered already", which is taken back too.
template <class Publisher, class Listener>
int holds(Publisher* publisher, Listener* listener, bool keepsDuplicates = false) {
    if (publisher == nullptr) return -1;
    bool added = publisher->registerListener(listener);
    if (added || keepsDuplicates) publisher->deregisterListener(listener);
    return added ? 0 : 1;
}

// The application's bridge listens to every publisher the running receiver has, and after the
// application's exit to none.
TEST_F(RemoteKeysInTheReceiver, TheBridgeListensWhileTheApplicationRuns) {
    IVRAControlTask& task = *setTop->uiControlTask();
    UIFrameworkControlInterface* bridge = app().framework().uiFrameworkControlInterface();
    ASSERT_NE(nullptr, bridge);
    // The listener faces, taken while the bridge lives.
    std::vector<std::pair<std::string, std::function<int()>>> probes = {
        {"video event", [&, l = static_cast<AnyVideoEventListener*>(bridge)] { return holds(task.getVideoEventPublisher(), l); }},
        {"update monitor", [&, l = static_cast<AnyUpdateMonitorListener*>(bridge)] { return holds(task.getUpdateMonitorPublisher(), l); }},
        {"web update monitor",
         [&, l = static_cast<AnyUpdateMonitorListener*>(bridge)] { return holds(task.getWebUpdateMonitorPublisher(), l); }},
        {"tuning update", [&, l = static_cast<AnyTuningUpdateListener*>(bridge)] { return holds(task.getTuningUpdatePublisher(), l); }},
        {"remote key", [&, l = static_cast<AnyRemoteKeyPressListener*>(bridge)] { return holds(task.getRemoteKeyPressPublisher(), l); }},
        {"service changed",
         [&, l = static_cast<AnyServiceChangedMessageListener*>(bridge)] { return holds(task.getServiceChangedMessagePublisher(), l); }},
        {"external video",
         [&, l = static_cast<AnyExternalVideoStatusChangedListener*>(bridge)] {
             return holds(task.getExternalVideoStatusChangedPublisher(), l);
         }},
        {"socket", [&, l = static_cast<AnySocketListener*>(bridge)] { return holds(task.getSocketPublisher(), l); }},
        {"teletext subtitle",
         [&, l = static_cast<AnyTeletextSubtitleNotificationListener*>(bridge)] {
             return holds(task.getTeletextSubtitleNotificationPublisher(), l);
         }},
        {"teletext", [&, l = static_cast<AnyTeletextNotificationListener*>(bridge)] { return holds(task.getTeletextNotificationPublisher(), l); }},
        {"image decoded",
         [&, l = static_cast<AnyImageDecodedNotificationListener*>(bridge)] { return holds(task.getImageDecodedNotificationPublisher(), l); }},
        {"removable device",
         [&, l = static_cast<AnyRemovableDeviceStateListener*>(bridge)] { return holds(task.getRemovableDeviceStatePublisher(), l); }},
        {"media player", [&, l = static_cast<AnyMediaPlayerListener*>(bridge)] { return holds(task.getMediaPlayerPublisher(), l); }},
        {"network change", [&, l = static_cast<AnyNetworkChangeListener*>(bridge)] { return holds(task.getNetworkChangePublisher(), l); }},
        {"command", [&, l = static_cast<AnyCommandListener*>(bridge)] { return holds(task.getCommandPublisher(), l); }},
        {"reminder", [&, l = static_cast<AnyReminderListener*>(bridge)] { return holds(task.getReminderPublisher(), l); }},
        {"MHEG interruption",
         [&, l = static_cast<AnyMHEGInterruptionStatusListener*>(bridge)] { return holds(task.getMHEGInterruptionStatusPublisher(), l); }},
        {"IP settings", [&, l = static_cast<AnyIPSettingsListener*>(bridge)] { return holds(task.getIPSettingsPublisher(), l); }},
        {"guidance", [&, l = static_cast<AnyGuidanceListener*>(bridge)] { return holds(task.getGuidancePublisher(), l); }},
        {"media file information",
         [&, l = static_cast<AnyMediaFileInformationObserver*>(bridge)] { return holds(task.getMediaFileInformationPublisher(), l); }},
        {"IP tuner", [&, l = static_cast<AnyIPTunerEventListener*>(bridge)] { return holds(task.getIPTunerEventPublisher(), l, true); }},
        {"transport stream",
         [&, l = static_cast<AnyTransportStreamMessageListener*>(bridge)] { return holds(task.getTransportStreamMessagePublisher(), l); }},
        {"mouse events", [&, l = static_cast<AnyMouseEventListener*>(bridge)] { return holds(task.getMousePublisher(), l, true); }},
        {"service list update",
         [&, l = static_cast<AnyServiceListUpdateListener*>(bridge)] { return holds(task.getServiceListUpdatePublisher(), l); }},
    };
    int present = 0;
    for (auto& probe : probes) {
        int held = probe.second();
        if (held < 0) continue;
        ++present;
        EXPECT_EQ(1, held) << probe.first;
    }
    EXPECT_GE(present, 20);
    EXPECT_EQ(1, holds(task.getRemoteKeyPressPublisher(), static_cast<AnyRemoteKeyPressListener*>(bridge)));
    // The internet monitor's publisher tells a listener the last report as it registers: it is
    // counted, not probed, as the probe after the exit would name the bridge that is gone.
    InternetMonitorEventsPublisher& internet = *task.getInternetMonitorEventsPublisher();
    EXPECT_FALSE(internet.registerListener(bridge));
    EXPECT_EQ(1u, internet.listenerCount());
    setTop->exitApplication();
    EXPECT_EQ(0u, internet.listenerCount());
    EXPECT_EQ(nullptr, app().framework().uiFrameworkControlInterface());
    for (auto& probe : probes) EXPECT_NE(1, probe.second()) << probe.first << " after the exit";
}

}  // namespace uiframeworkremotekeystest
