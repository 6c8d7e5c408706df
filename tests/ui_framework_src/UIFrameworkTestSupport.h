// What the UI framework tests stand on: an application of their own that records what reaches it
// and on which thread, targets that record and consume keys, a UI application client that
// records its calls, call-backs that count their answers, and the real control facade over a
// control task of a set-top root with nothing in it.
#ifndef TESTS_UI_FRAMEWORK_SRC_UIFRAMEWORKTESTSUPPORT_H
#define TESTS_UI_FRAMEWORK_SRC_UIFRAMEWORKTESTSUPPORT_H

#include "ivra/AnyResourceManagerInterface.h"
#include "ivra/AnyResultCallback.h"
#include "ivra/AnyUIAppDisplay.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "tests/support/NullSetTop.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkTask.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"

#include <pthread.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace uiframeworktestsupport {

const unsigned kLongWaitMs = 60000;

inline std::string currentThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Counts its answers: every waiting thread must get exactly one.
class CountingKeyResult : public AnyRemoteKeyPressResultCallback {
public:
    void keyPressHandled(bool handled) override {
        last = handled;
        ++answers;
    }
    std::atomic<int> answers{0};
    std::atomic<bool> last{false};
};

class CountingResult : public AnyResultCallback {
public:
    void failed() override { ++failures; }
    void success() override { ++successes; }
    void addParam(bool) override {}
    void addParam(int) override {}
    void addParam(const char*) override {}
    std::atomic<int> failures{0};
    std::atomic<int> successes{0};
};

// The UI application client as far as the framework uses it: every call recorded.
class RecordingClient : public AnyResourceManagerInterface, public AnyUIAppDisplay {
public:
    bool requestOSD() override { return record("requestOSD", grantOSD); }
    bool releaseOSD() override { return record("releaseOSD", true); }
    bool requestVideo() override { return record("requestVideo", true); }
    bool releaseVideo() override { return record("releaseVideo", true); }
    bool requestAudio() override { return record("requestAudio", true); }
    bool releaseAudio() override { return record("releaseAudio", true); }
    bool updateResources() override { return record("updateResources", false); }
    bool updateVisibleContent() override { return record("updateVisibleContent", true); }
    void refreshFullScreenOSD() override { record("refreshFullScreenOSD", true); }
    bool setPalette() override { return record("setPalette()", true); }
    bool setPalette(const IVRAPaletteResource& p) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_palette = p;
        m_calls.push_back("setPalette(resource)");
        return true;
    }
    IVRAPaletteResource getPalette() override {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_palette;
    }
    bool setOsdPosition() override { return record("setOsdPosition", true); }
    hal::Renderer* renderer() override { return nullptr; }
    hal::AnyFactory* factory() override { return nullptr; }
    hal::AnyPaletteAPI* paletteAPI() override { return nullptr; }
    unsigned osdWidth() const override { return 1280; }
    unsigned osdHeight() const override { return 720; }
    zaze::ColourModel osdColourModel() const override { return zaze::ColourModel::ARGB8888; }

    std::vector<std::string> takeCalls() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> taken;
        taken.swap(m_calls);
        return taken;
    }
    std::atomic<bool> grantOSD{true};

private:
    bool record(const char* name, bool result) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(name);
        return result;
    }
    std::mutex m_lock;
    std::vector<std::string> m_calls;
    IVRAPaletteResource m_palette;
};

// A target that records the keys and messages it sees and consumes the keys it is told to.
class KeyTarget : public UIMessageTarget {
public:
    KeyTarget(UIFramework& framework, std::string name, std::vector<std::string>& log)
        : UIMessageTarget(framework), m_name(std::move(name)), m_log(log) {}
    bool handleMessage(const UIAnyMessage& message) override {
        m_log.push_back(m_name + ":" + std::to_string(message.type()) + "/" + std::to_string(message.id()));
        if (message.type() == UIKeyPressMessage::MessageType) return consumed.count(message.id()) != 0;
        return consumeAll;
    }
    void makeReceivable() { enableTargetSlot(); }
    void makeDeaf() { clearTargetSlot(); }
    std::set<int> consumed;
    bool consumeAll = false;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// The application: records on which thread init ran and every message its own handleMessage
// sees (type/id), and consumes the keys it is told to.
class TestApp : public UIApp {
public:
    ~TestApp() override { exitRunningApplication(); }
    bool init(const UIAppInitParams& params) override {
        initThread = currentThreadName();
        startFlag = params.startFlag;
        ++inits;
        return UIApp::init(params);
    }
    bool handleMessage(const UIAnyMessage& message) override {
        {
            std::lock_guard<std::mutex> guard(lock);
            seen.push_back(std::make_pair(message.type(), message.id()));
        }
        if (message.type() == 1) {
            runThread = currentThreadName();
            ++quits;
            return UIApp::handleMessage(message);
        }
        if (message.type() == UIKeyPressMessage::MessageType) return consumedKeys.count(message.id()) != 0;
        return false;
    }
    void close() override { ++closes; }
    int countSeen(int type) {
        std::lock_guard<std::mutex> guard(lock);
        int n = 0;
        for (auto& s : seen) n += s.first == type;
        return n;
    }
    std::vector<std::pair<int, int>> seenOfType(int type) {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::pair<int, int>> out;
        for (auto& s : seen) if (s.first == type) out.push_back(s);
        return out;
    }
    // Runs f on the UI thread and waits for it.
    void onUIThread(std::function<void()> f) {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        framework().commandThread()->enqueueCommand(new FunctionCommand([&] {
            f();
            done.set_value();
        }));
        finished.wait();
    }

    std::mutex lock;
    std::vector<std::pair<int, int>> seen;
    std::set<int> consumedKeys;
    std::string initThread;
    std::string runThread;
    std::atomic<int> inits{0};
    std::atomic<int> quits{0};
    std::atomic<int> closes{0};
    bool startFlag = false;
};

// The real control facade over a control task of an empty set-top root.
struct ControlFacade {
    ControlFacade() : ControlFacade(ControlTaskCollaborators()) {}
    explicit ControlFacade(const ControlTaskCollaborators& collaborators) : task(setTop, collaborators), facade(task) {}
    NullSetTop setTop;
    IVRAControlTask task;
    IVRAControlInterface facade;
};

// An application started on the real facade with the recording client; exited at the end.
struct StartedApp {
    StartedApp() {
        app.setClientFaces(&client, &client);
        // As start-up does it: through the application's SolvaneUser face.
        SolvaneUser& user = app;
        user.startApplication(&control.facade, true, nullptr);
        started = app.framework().uiFrameworkTask() != nullptr &&
                  testsupport::waitFor([this] { return app.inits.load() == 1; }, kLongWaitMs);
    }
    ~StartedApp() {
        if (started) app.exitApplication();
    }
    UIFrameworkTask& task() { return *app.framework().uiFrameworkTask(); }

    ControlFacade control;
    RecordingClient client;
    TestApp app;
    bool started = false;
};

}  // namespace uiframeworktestsupport

#endif
