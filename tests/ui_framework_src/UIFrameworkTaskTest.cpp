// The UI thread: the application's start and end on "UIFrameworkTask", the pump's dispatch, the
// road of a key, the answer of a remote key on every path, the standby gate, timers, and that a
// blocking post that meets a full queue keeps its message in order.
#include "tests/support/HeldTimerClock.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UICloseMessageLoopsMessage.h"
#include "ui_framework_src/UIModalTargetsClosedMessage.h"
#include "ui_framework_src/UINewModalTargetMessage.h"
#include "ui_framework_src/UIQuitMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UITimerHandle.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/TerminateMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <dirent.h>

#include <fstream>

namespace uiframeworktasktest {

using namespace uiframeworktestsupport;

// The names of the process's threads, as /proc tells them.
std::vector<std::string> threadNames() {
    std::vector<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    closedir(dir);
    return names;
}

int countThreads(const std::string& name) {
    int n = 0;
    for (const std::string& t : threadNames()) n += t == name;
    return n;
}

// A message of the application's own block, addressed or not.
class PlainMessage : public UIAnyMessage {
public:
    explicit PlainMessage(int id) : m_id(id) {}
    PlainMessage(const CountedPointerOfUIMessageTargetPtr& target, int id) : UIAnyMessage(target), m_id(id) {}
    int type() const override { return 0x2001; }
    int id() const override { return m_id; }

private:
    int m_id;
};

// Blocks the UI thread until released, so that the test can fill the queue.
class UIThreadBlock {
public:
    explicit UIThreadBlock(TestApp& app) {
        std::shared_future<void> release = m_release.get_future().share();
        std::promise<void>* entered = &m_entered;
        app.framework().commandThread()->enqueueCommand(new FunctionCommand([release, entered] {
            entered->set_value();
            release.wait();
        }));
        m_entered.get_future().wait();
    }
    ~UIThreadBlock() { release(); }
    void release() {
        if (!m_released) m_release.set_value();
        m_released = true;
    }

private:
    std::promise<void> m_release;
    std::promise<void> m_entered;
    bool m_released = false;
};

TEST(UIFrameworkStart, InitAndRunOnTheUIThreadQuitSeenOnceAndNoApplicationAfterExit) {
    int before = countThreads("UIFrameworkTask");
    {
        StartedApp s;
        ASSERT_TRUE(s.started);
        EXPECT_EQ(before + 1, countThreads("UIFrameworkTask"));
        EXPECT_EQ("UIFrameworkTask", s.app.initThread);
        EXPECT_TRUE(s.app.startFlag);
        EXPECT_EQ(&s.control.facade, s.app.framework().uiControlInterface());
        s.app.exitApplication();
        EXPECT_EQ(nullptr, s.app.framework().currentApp());
        EXPECT_EQ("UIFrameworkTask", s.app.runThread);
        EXPECT_EQ(1, s.app.inits.load());
        EXPECT_EQ(1, s.app.quits.load());
        EXPECT_EQ(1, s.app.closes.load());
        s.started = false;
    }
    EXPECT_TRUE(testsupport::waitFor([&] { return countThreads("UIFrameworkTask") == before; }, kLongWaitMs));
}

TEST(UIFrameworkStart, WithoutAControlInterfaceNothingRuns) {
    TestApp app;
    EXPECT_FALSE(app.startUI(nullptr, false, nullptr));
    EXPECT_EQ(nullptr, app.framework().uiFrameworkTask());
}

TEST(UIFrameworkStart, AnApplicationDeletedWithoutExitEndsItsLoopFirst) {
    ControlFacade control;
    std::unique_ptr<TestApp> app(new TestApp);
    ASSERT_TRUE(app->startUI(&control.facade, false, nullptr));
    ASSERT_TRUE(testsupport::waitFor([&] { return app->framework().currentApp() == app.get(); }, kLongWaitMs));
    app.reset();
    SUCCEED();
}

// Each pump lets the client update its resources and redraw before it waits.
TEST(UIFrameworkPump, TheClientRedrawsBeforeEachWait) {
    StartedApp s;
    s.client.takeCalls();
    s.app.postMessage(new PlainMessage(1), true);
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(0x2001) == 1; }, kLongWaitMs));
    // The calls are gathered from some moment of a pump until a whole pair is there: the first
    // pair starts at the first resource update, and the pump after the message may still be on
    // its way when the message has been seen.
    std::vector<std::string> calls;
    auto firstPairComplete = [&] {
        std::vector<std::string> more = s.client.takeCalls();
        calls.insert(calls.end(), more.begin(), more.end());
        auto first = std::find(calls.begin(), calls.end(), std::string("updateResources"));
        return first != calls.end() && first + 1 != calls.end();
    };
    ASSERT_TRUE(testsupport::waitFor(firstPairComplete, kLongWaitMs));
    auto first = std::find(calls.begin(), calls.end(), std::string("updateResources"));
    EXPECT_EQ("updateVisibleContent", *(first + 1));
}

// Dispatch by target: a live target, a target destroyed before the pump, a target never able to
// receive, and no target at all.
TEST(UIFrameworkPump, AMessageGoesToItsLiveTargetOrElseToTheApplication) {
    StartedApp s;
    std::vector<std::string> log;
    KeyTarget live(s.app.framework(), "live", log), dead(s.app.framework(), "dead", log), never(s.app.framework(), "never", log);
    s.app.onUIThread([&] {
        live.makeReceivable();
        dead.makeReceivable();
        dead.makeDeaf();
    });
    struct Case {
        UIAnyMessage* message;
        bool toApplication;
    } cases[] = {{new PlainMessage(live.targetHandle(), 1), false},
                 {new PlainMessage(dead.targetHandle(), 2), true},
                 {new PlainMessage(never.targetHandle(), 3), true},
                 {new PlainMessage(4), true}};
    for (Case& c : cases) s.app.postMessage(c.message, true);
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(0x2001) == 3; }, kLongWaitMs));
    s.app.onUIThread([] {});
    std::vector<std::pair<int, int>> app = s.app.seenOfType(0x2001);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0x2001, 2}, {0x2001, 3}, {0x2001, 4}}), app);
    EXPECT_EQ((std::vector<std::string>{"live:8193/1"}), log);
}

// The road of a key: the top modal target only, then the application's children in attach
// order, then the application's own handleMessage.
TEST(UIFrameworkKeys, AKeyIsOfferedToTheTopModalTargetThenTheChildrenThenTheApplication) {
    struct Case {
        int key;
        std::vector<std::string> offered;
        bool toApplication;
    } cases[] = {
        {1, {"top:4100/1"}, false},                                        // the top dialog takes it
        {2, {"top:4100/2", "childA:4100/2"}, false},                       // the first child takes it
        {3, {"top:4100/3", "childA:4100/3", "childB:4100/3"}, false},      // the second child
        {4, {"top:4100/4", "childA:4100/4", "childB:4100/4"}, true},       // the application's own
        {5, {"top:4100/5", "childA:4100/5", "childB:4100/5"}, true},       // nobody consumes it
    };
    StartedApp s;
    std::vector<std::string> log;
    KeyTarget below(s.app.framework(), "below", log), top(s.app.framework(), "top", log);
    KeyTarget childA(s.app.framework(), "childA", log), childB(s.app.framework(), "childB", log);
    top.consumed = {1};
    below.consumed = {1, 2, 3, 4, 5};
    childA.consumed = {2};
    childB.consumed = {3};
    s.app.consumedKeys = {4};
    s.app.onUIThread([&] {
        s.app.attachChildTarget(childA);
        s.app.attachChildTarget(childB);
        s.app.setModalTarget(below);
        s.app.setModalTarget(top);
    });
    for (const Case& c : cases) {
        log.clear();
        int before = s.app.countSeen(UIKeyPressMessage::MessageType);
        s.app.postMessage(new UIKeyPressMessage(c.key), true);
        s.app.onUIThread([] {});
        EXPECT_EQ(c.offered, log) << c.key;
        EXPECT_EQ(before + (c.toApplication ? 1 : 0), s.app.countSeen(UIKeyPressMessage::MessageType)) << c.key;
    }
    s.app.onUIThread([&] {
        EXPECT_TRUE(top.gotFocus());
        EXPECT_FALSE(below.gotFocus());
        EXPECT_FALSE(s.app.releaseModalTarget(below));
        EXPECT_EQ(2, s.app.modalTargetsDepth());
        EXPECT_TRUE(s.app.releaseModalTarget(top));
        EXPECT_TRUE(below.gotFocus());
        EXPECT_TRUE(s.app.releaseModalTarget(below));
        s.app.detachAllChildTargets();
    });
    EXPECT_EQ(2, s.app.countSeen(UINewModalTargetMessage::MessageType));
}

// A dialog that runs a nested loop while it handles a key, until a key 99 ends it.
class NestedDialog : public UIMessageTarget {
public:
    NestedDialog(TestApp& app) : UIMessageTarget(app.framework()), m_app(app) {}
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() != UIKeyPressMessage::MessageType) return false;
        if (message.id() == 99) {
            m_done = true;
            return true;
        }
        if (message.id() != 50 || m_running) return false;
        m_running = true;
        m_app.setModalTarget(*this);
        ++loops;
        while (!m_done && m_app.framework().pumpMessage(false)) {
        }
        m_app.releaseModalTarget(*this);
        m_running = false;
        m_done = false;
        return false;
    }
    std::atomic<int> loops{0};

private:
    TestApp& m_app;
    bool m_running = false;
    bool m_done = false;
};

// Every path of a remote key gets exactly one answer: consumed, not consumed, a nested loop, the
// standby gate, a full queue, and a queue flushed with the task.
TEST(UIFrameworkRemoteKeys, EveryRemoteKeyIsAnsweredExactlyOnce) {
    StartedApp s;
    NestedDialog dialog(s.app);
    s.app.consumedKeys = {7};
    s.app.onUIThread([&] { s.app.attachChildTarget(dialog); });

    CountingKeyResult consumed, ignored, nested;
    s.app.postMessage(new UIRemoteKeyPressMessage(7, &consumed), false);
    s.app.postMessage(new UIRemoteKeyPressMessage(8, &ignored), false);
    s.app.postMessage(new UIRemoteKeyPressMessage(50, &nested), false);
    // The nested loop's first pump releases the poster with "handled", before the loop ends.
    ASSERT_TRUE(testsupport::waitFor([&] { return nested.answers.load() == 1; }, kLongWaitMs));
    EXPECT_TRUE(nested.last.load());
    s.app.postMessage(new UIKeyPressMessage(99), true);
    s.app.onUIThread([] {});
    EXPECT_EQ(1, dialog.loops.load());
    EXPECT_EQ(1, consumed.answers.load());
    EXPECT_TRUE(consumed.last.load());
    EXPECT_EQ(1, ignored.answers.load());
    EXPECT_FALSE(ignored.last.load());
    EXPECT_EQ(1, nested.answers.load());

    CountingKeyResult gated;
    s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    s.app.postMessage(new UIRemoteKeyPressMessage(7, &gated), false);
    EXPECT_EQ(1, gated.answers.load());
    EXPECT_FALSE(gated.last.load());
    s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);

    CountingKeyResult full;
    {
        UIThreadBlock block(s.app);
        for (int i = 0; i < UIFrameworkTask::QueueCapacity; ++i) s.app.postMessage(new PlainMessage(i), false);
        s.app.postMessage(new UIRemoteKeyPressMessage(7, &full), true);
        EXPECT_EQ(1, full.answers.load());
        EXPECT_FALSE(full.last.load());
    }
    s.app.onUIThread([&] { s.app.detachAllChildTargets(); });
    EXPECT_EQ(1, full.answers.load());
}

TEST(UIFrameworkRemoteKeys, AKeyLeftInTheQueueIsAnsweredWhenTheQueueGoes) {
    CountingKeyResult flushed;
    {
        ControlFacade control;
        TestApp app;
        ASSERT_TRUE(app.framework().initialise(false, nullptr, nullptr));
        // No application runs: the thread loop discards it, which answers "not handled".
        app.postMessage(new UIRemoteKeyPressMessage(7, &flushed), false);
    }
    EXPECT_EQ(1, flushed.answers.load());
    EXPECT_FALSE(flushed.last.load());
}

TEST(UIFrameworkRemoteKeys, AMessageWithoutCallBackOrWithItTakenAnswersNothing) {
    CountingKeyResult result;
    { UIRemoteKeyPressMessage none(7); }
    {
        UIRemoteKeyPressMessage taken(7, &result);
        EXPECT_EQ(&result, taken.takeCallback());
        EXPECT_EQ(nullptr, taken.takeCallback());
    }
    EXPECT_EQ(0, result.answers.load());
    {
        UIRemoteKeyPressMessage held(7, &result);
        EXPECT_EQ(7, held.id());
    }
    EXPECT_EQ(1, result.answers.load());
}

// Around standby only quit, the network change and the terminate message pass the gate.
TEST(UIFrameworkGate, WhileGatedOnlyQuitNetworkChangeAndTerminatePass) {
    struct Gated : UIAnyMessage {
        Gated(int t, std::atomic<int>& deleted) : m_type(t), m_deleted(deleted) {}
        ~Gated() override { ++m_deleted; }
        int type() const override { return m_type; }
        int m_type;
        std::atomic<int>& m_deleted;
    };
    struct Case {
        int type;
        bool passes;
    } cases[] = {{1, true}, {0x102A, true}, {12, true}, {0x1004, false}, {0x1006, false}, {0x102F, false}, {0x2001, false}};
    for (const Case& c : cases) {
        StartedApp s;
        std::atomic<int> deleted{0};
        {
            UIThreadBlock block(s.app);
            s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
            s.app.postMessage(new Gated(c.type, deleted), c.type != 0x2001);
            EXPECT_EQ(c.passes ? 0 : 1, deleted.load()) << c.type;
            s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);
        }
        if (c.passes) {
            EXPECT_TRUE(testsupport::waitFor([&] { return deleted.load() == 1; }, kLongWaitMs)) << c.type;
        }
    }
}

// The terminate message of the task's end passes a closed gate: the end does not hang.
TEST(UIFrameworkGate, TheTaskEndsWhileGated) {
    ControlFacade control;
    std::unique_ptr<TestApp> app(new TestApp);
    ASSERT_TRUE(app->startUI(&control.facade, false, nullptr));
    ASSERT_TRUE(testsupport::waitFor([&] { return app->framework().currentApp() == app.get(); }, kLongWaitMs));
    app->standbyClient()->standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    app->exitApplication();
    EXPECT_EQ(1, app->quits.load());
    app.reset();
    SUCCEED();
}

// A blocking post that meets a full queue keeps its message: every message arrives, in order.
TEST(UIFrameworkQueue, BlockingPostsBeyondAFullQueueArriveInOrder) {
    StartedApp s;
    const int total = UIFrameworkTask::QueueCapacity + 300;
    {
        UIThreadBlock block(s.app);
        for (int i = 0; i < total; ++i) s.app.postMessage(new PlainMessage(i), true);
        // Kept messages go first: a non-blocking post behind them is refused, not overtaking.
        s.app.postMessage(new PlainMessage(-1), false);
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(0x2001) == total; }, kLongWaitMs));
    s.app.onUIThread([] {});
    std::vector<std::pair<int, int>> seen = s.app.seenOfType(0x2001);
    ASSERT_EQ(static_cast<size_t>(total), seen.size());
    for (int i = 0; i < total; ++i) ASSERT_EQ(i, seen[i].second);
}

// The UI thread's own blocking post into its full queue (the run loop after closed loops) neither
// stalls nor is lost.
TEST(UIFrameworkQueue, TheUIThreadsOwnPostIntoAFullQueueIsKept) {
    StartedApp s;
    {
        UIThreadBlock block(s.app);
        for (int i = 0; i < UIFrameworkTask::QueueCapacity; ++i) s.app.postMessage(new PlainMessage(i), false);
    }
    s.app.onUIThread([&] {
        for (int i = 0; i < UIFrameworkTask::QueueCapacity; ++i) s.app.postMessage(new PlainMessage(1000 + i), false);
        s.app.closeAllModalTargets();
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(UIModalTargetsClosedMessage::MessageType) == 1; }, kLongWaitMs));
}

// Two pushed-front messages before a pump: the first is deleted unseen, the second comes first.
TEST(UIFrameworkQueue, ThePushedFrontMessageComesFirstAndOnlyTheLastCounts) {
    StartedApp s;
    s.app.onUIThread([&] {
        s.app.postMessage(new PlainMessage(1), true);
        s.app.framework().pushFrontMessage(new PlainMessage(2));
        s.app.framework().pushFrontMessage(new PlainMessage(3));
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(0x2001) == 2; }, kLongWaitMs));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0x2001, 3}, {0x2001, 1}}), s.app.seenOfType(0x2001));
}

// closeAllModalTargets with two dialogs open: both loops end, the application gets one closed
// message, and the run loop goes on.
TEST(UIFrameworkLoops, ClosingAllModalTargetsEndsEveryNestedLoop) {
    StartedApp s;
    std::atomic<int> ended{0};
    struct Dialog : UIMessageTarget {
        Dialog(TestApp& a, std::atomic<int>& e, int k) : UIMessageTarget(a.framework()), app(a), endedLoops(e), key(k) {}
        bool handleMessage(const UIAnyMessage& m) override {
            if (m.type() != UIKeyPressMessage::MessageType || m.id() != key) return false;
            app.setModalTarget(*this);
            while (app.framework().pumpMessage(false)) {
            }
            app.releaseModalTarget(*this);
            ++endedLoops;
            return true;
        }
        TestApp& app;
        std::atomic<int>& endedLoops;
        int key;
    };
    Dialog outer(s.app, ended, 60), inner(s.app, ended, 61);
    s.app.onUIThread([&] {
        s.app.attachChildTarget(outer);
        outer.attachChildTarget(inner);
    });
    s.app.postMessage(new UIKeyPressMessage(60), true);
    s.app.postMessage(new UIKeyPressMessage(61), true);
    int depth = 0;
    ASSERT_TRUE(testsupport::waitFor([&] {
        s.app.onUIThread([&] { depth = s.app.modalTargetsDepth(); });
        return depth == 2;
    }, kLongWaitMs));
    s.app.onUIThread([&] { s.app.closeAllModalTargets(); });
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(UIModalTargetsClosedMessage::MessageType) == 1; }, kLongWaitMs));
    EXPECT_EQ(2, ended.load());
    s.app.onUIThread([&] {
        EXPECT_EQ(0, s.app.modalTargetsDepth());
        s.app.detachAllChildTargets();
    });
    // The run loop goes on.
    s.app.postMessage(new PlainMessage(5), true);
    EXPECT_TRUE(testsupport::waitFor([&] { return s.app.countSeen(0x2001) == 1; }, kLongWaitMs));
    EXPECT_EQ(1, s.app.countSeen(UIModalTargetsClosedMessage::MessageType));
}

// A quit while a modal dialog runs: the dialog's loop and the application's both end, and the
// application sees the quit once.
TEST(UIFrameworkLoops, AQuitWhileADialogRunsEndsEveryLoop) {
    StartedApp s;
    NestedDialog dialog(s.app);
    s.app.onUIThread([&] { s.app.attachChildTarget(dialog); });
    CountingKeyResult key;
    s.app.postMessage(new UIRemoteKeyPressMessage(50, &key), false);
    ASSERT_TRUE(testsupport::waitFor([&] { return key.answers.load() == 1; }, kLongWaitMs));
    s.app.exitApplication();
    EXPECT_EQ(nullptr, s.app.framework().currentApp());
    EXPECT_EQ(1, s.app.quits.load());
    EXPECT_EQ(1, s.app.closes.load());
    EXPECT_EQ(1, dialog.loops.load());
    EXPECT_EQ(1, key.answers.load());
    EXPECT_EQ(0, s.app.modalTargetsDepth());
    s.started = false;
}

// A timer message that arrives once no application runs is dropped and its handle freed (ASan).
TEST(UIFrameworkLoops, ATimerArrivingWithoutApplicationIsDropped) {
    // The timer fires when the test moves its clock on, however loaded the machine.
    HeldTimerClock timers;
    StartedApp s;
    std::vector<std::string> log;
    KeyTarget target(s.app.framework(), "t", log);
    target.consumeAll = true;
    s.app.onUIThread([&] {
        target.makeReceivable();
        ASSERT_NE(nullptr, s.app.framework().setTimer(target.targetHandle(), 1, 5));
        // The timer fires while the UI thread is busy; the quit goes before its message.
        timers.advance(1);
        s.app.framework().pushFrontMessage(new UIQuitMessage);
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return s.app.framework().currentApp() == nullptr; }, kLongWaitMs));
    s.started = false;
    // Once the thread loop has taken whatever came after the quit, nothing was delivered.
    s.app.postMessage(new PlainMessage(1), true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1, s.app.quits.load());
}

}  // namespace uiframeworktasktest
