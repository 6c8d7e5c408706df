// Message targets, focus groups, the now/next listener stack, UI timers, the OSD through the
// application client, and the command thread of the UI.
#include "tests/support/HeldTimerClock.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIGroup.h"
#include "ui_framework_src/UINowNextListeners.h"
#include "ui_framework_src/UITimerHandle.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

namespace uitargetsandtimerstest {

using namespace uiframeworktestsupport;

// Checks how keys, messages, timers, OSD requests and commands find their way through a
// UIFramework. The group, target, message and listener tests call the objects directly on the
// test's thread; the timer, OSD and command tests start an application and hand work to its UI
// thread with onUIThread. Results come back through locals captured by reference and read straight
// after the call, so these tests count on onUIThread returning only when its lambda has run. Where
// delivery happens later, waitFor polls for it before anything is checked.
TEST(UIGroupKeys, NextPreviousAndFirstKeysMoveTheSelectionRound) {
    UIFramework framework;
    struct Case {
        int children;
        int selected;
        int key;
        bool consumed;
        int after;
    } cases[] = {
        {1, 0, 525, false, 0},  // one child: nothing moves
        {3, 2, 525, true, 0},   // next after the last: the first
        {3, 0, 524, true, 2},   // previous before the first: the last
        {3, 1, 525, true, 2},
        {3, 2, 702, true, 0},
        {3, 2, 703, true, 0},
        {3, 1, 526, false, 1},  // any other key
    };
    // Each case builds its own group and children, so no selection carries over. Traced for {3, 2,
    // 525}: child 2 is selected, the key is consumed, the index wraps to 0, and child 0 alone has
    // the focus.
    for (const Case& c : cases) {
        std::vector<std::string> log;
        UIGroup group(framework, 525, 524);
        // Held by pointer because the group is given a reference to each child: the vector may
        // move its elements as it grows, but the targets stay where they are.
        std::vector<std::unique_ptr<KeyTarget>> children;
        for (int i = 0; i < c.children; ++i) {
            children.emplace_back(new KeyTarget(framework, "c" + std::to_string(i), log));
            group.attachChildTarget(*children.back());
        }
        group.setFocus(true);
        ASSERT_TRUE(group.setSelectedChildTarget(c.selected));
        UIKeyPressMessage key(c.key);
        EXPECT_EQ(c.consumed, group.handleMessage(key)) << c.key;
        EXPECT_EQ(c.after, group.getSelectedTargetIndex());
        for (int i = 0; i < c.children; ++i) EXPECT_EQ(i == c.after, children[i]->gotFocus()) << i;
        EXPECT_EQ(children[c.after].get(), group.getFocusTarget());
        // The valid indexes are 0 to children - 1. A refused index must also leave the selection
        // as it was, which the last check of the loop confirms.
        EXPECT_FALSE(group.setSelectedChildTarget(c.children));
        EXPECT_FALSE(group.setSelectedChildTarget(-1));
        EXPECT_EQ(c.after, group.getSelectedTargetIndex());
    }
}

TEST(UIGroupKeys, OnlyTheSelectedChildGetsKeys) {
    UIFramework framework;
    std::vector<std::string> log;
    UIGroup group(framework, 525, 524);
    KeyTarget a(framework, "a", log), b(framework, "b", log);
    group.attachChildTarget(a);
    group.attachChildTarget(b);
    group.setSelectedChildTarget(1);
    b.consumed = {5};
    EXPECT_TRUE(group.handleKeyPressMessage(UIKeyPressMessage(5)));
    // An entry reads name:type/key, and 4100 is 0x1004, the key press type. The absence of an "a"
    // entry shows that the unselected child was not even asked.
    EXPECT_EQ((std::vector<std::string>{"b:4100/5"}), log);
}

TEST(UIMessageTargets, DetachingAllLeavesEveryDescendantDetachedAndUnfocused) {
    UIFramework framework;
    std::vector<std::string> log;
    KeyTarget root(framework, "root", log);
    std::vector<std::unique_ptr<KeyTarget>> all;
    for (int i = 0; i < 3; ++i) {
        all.emplace_back(new KeyTarget(framework, "child", log));
        // This reference names the target, not the vector's element, so it stays good while the
        // grandchildren are added to the same vector.
        KeyTarget& child = *all.back();
        root.attachChildTarget(child);
        for (int j = 0; j < 2; ++j) {
            all.emplace_back(new KeyTarget(framework, "grandchild", log));
            child.attachChildTarget(*all.back());
        }
    }
    root.setFocus(true);
    for (auto& t : all) EXPECT_TRUE(t->gotFocus());
    // Called on the root alone, yet it must reach the whole depth: the three children lose their
    // own two grandchildren each, and all nine targets lose the focus.
    root.detachAllChildTargets();
    EXPECT_EQ(0u, root.numChildTargets());
    for (auto& t : all) {
        EXPECT_EQ(0u, t->numChildTargets());
        EXPECT_FALSE(t->gotFocus());
    }
    KeyTarget stranger(framework, "stranger", log);
    EXPECT_FALSE(root.detachChildTarget(stranger));
}

TEST(UIMessageTargets, AHandleOutlivesItsTargetAndNamesNoneThen) {
    UIFramework framework;
    std::vector<std::string> log;
    CountedPointerOfUIMessageTargetPtr handle;
    {
        KeyTarget target(framework, "t", log);
        handle = target.targetHandle();
        EXPECT_TRUE(handle == target.targetHandle());
        UIKeyPressMessage unaddressed(1);
        EXPECT_EQ(nullptr, unaddressed.target());
        // Passes the handle on to the base class, unlike the key press message above, which is
        // built from a key alone and so has no target.
        struct Addressed : UIAnyMessage {
            using UIAnyMessage::UIAnyMessage;
            int type() const override { return 0x2001; }
        } addressed(handle);
        EXPECT_EQ(nullptr, addressed.target());  // not yet able to receive
        target.makeReceivable();
        // The same message object answered null a moment ago: target() looks the handle up at each
        // call, not once when the message is built.
        EXPECT_EQ(&target, addressed.target());
        // The cast turns the temporary into a const lvalue, so the copy constructor is the one
        // tested and not a move.
        UIKeyPressMessage copy(static_cast<const UIKeyPressMessage&>(UIKeyPressMessage(2)));
        EXPECT_EQ(2, copy.key());
        copy.changeKey(3);
        EXPECT_EQ(3, copy.id());
    }
    // The slot outlives the target because this handle still counts on it, but the target's end
    // has emptied it. The count of 1 below shows that the target and the message have given up
    // their shares.
    EXPECT_EQ(nullptr, handle->target.load());
    EXPECT_EQ(1, handle.count());
}

TEST(UIMessageMaps, AnEntryMatchesItsTypeAndItsIdOrAnyId) {
    UIKeyPressMessage key(522);
    struct Case {
        int type;
        int id;
        bool match;
    } cases[] = {{0x1004, 522, true}, {0x1004, -1, true}, {0x1004, 523, false}, {0x1003, 522, false}, {0x1003, -1, false}};
    // The -1 stands in for the id only: {0x1003, -1} still fails, as the key press has type
    // 0x1004.
    for (const Case& c : cases) EXPECT_EQ(c.match, uiDoesMessageMatchMapEntry(key, c.type, c.id)) << c.type << " " << c.id;
}

TEST(UINowNext, TheStackKeepsOneListenerPerTargetAndTheNewestOnTop) {
    UIFramework framework;
    std::vector<std::string> log;
    KeyTarget a(framework, "a", log), b(framework, "b", log);
    UINowNextListeners listeners;
    EXPECT_EQ(-1, listeners.getService());
    EXPECT_EQ(nullptr, listeners.getTarget());
    listeners.add(a.targetHandle(), 10);
    listeners.add(b.targetHandle(), 20);
    // Adding a again changes its service from 10 to 30 but leaves it beneath b, so the top still
    // answers 20. Once b is removed, 30 shows with nothing older under it: a has a single entry.
    listeners.add(a.targetHandle(), 30);
    EXPECT_EQ(20, listeners.getService());
    EXPECT_TRUE(listeners.getTarget()->target == b.targetHandle());
    listeners.remove(b.targetHandle());
    EXPECT_EQ(30, listeners.getService());
    EXPECT_EQ(nullptr, listeners.getTarget()->older);
    // b is already gone here; removing an absent target is allowed.
    listeners.remove(b.targetHandle());
    listeners.clear();
    EXPECT_EQ(-1, listeners.getService());
}

// A target that records its timer messages.
class TimerTarget : public UIMessageTarget {
public:
    explicit TimerTarget(UIFramework& f) : UIMessageTarget(f) {}
    // Runs on the UI thread while the test's thread polls firedIds(), hence the lock. Other
    // message types are consumed too, but not recorded.
    bool handleMessage(const UIAnyMessage& m) override {
        if (m.type() == UITimerMessage::MessageType) {
            std::lock_guard<std::mutex> guard(lock);
            fired.push_back(m.id());
        }
        return true;
    }
    void makeReceivable() { enableTargetSlot(); }
    // Returns a copy made under the lock, so the caller can look through it while further timers
    // arrive.
    std::vector<int> firedIds() {
        std::lock_guard<std::mutex> guard(lock);
        return fired;
    }
    std::mutex lock;
    std::vector<int> fired;
};

TEST(UITimers, ATimerIsDeliveredOnceToItsLiveTargetAndNeverToTheApplication) {
    StartedApp s;
    TimerTarget target(s.app.framework());
    UITimerHandle* handle = nullptr;
    s.app.onUIThread([&] {
        target.makeReceivable();
        handle = s.app.framework().setTimer(target.targetHandle(), 1, 41);
    });
    ASSERT_NE(nullptr, handle);
    ASSERT_TRUE(testsupport::waitFor([&] { return target.firedIds().size() == 1; }, kLongWaitMs));
    EXPECT_EQ(41, target.firedIds()[0]);
    // Starts as the opposite of the expected answer, so the check can't pass on a value that was
    // never assigned.
    bool killed = true;
    s.app.onUIThread([&] { killed = s.app.framework().killTimer(handle); });
    EXPECT_FALSE(killed);  // delivered: no longer registered

    // A timer whose target died before delivery is dropped, not given to the application.
    std::unique_ptr<TimerTarget> doomed(new TimerTarget(s.app.framework()));
    // Timer and target end within one piece of UI thread work, so the thread can't take the
    // timer's message while the target still lives.
    s.app.onUIThread([&] {
        doomed->makeReceivable();
        s.app.framework().setTimer(doomed->targetHandle(), 1, 42);
        doomed.reset();
    });
    // A pending timer killed at once is never delivered; the long one stays registered.
    UITimerHandle* pending = nullptr;
    s.app.onUIThread([&] {
        pending = s.app.framework().setTimer(target.targetHandle(), 3600000, 43);
        killed = s.app.framework().killTimer(pending);
    });
    EXPECT_TRUE(killed);
    // A non-null start value that is only compared, never followed: the null seen below must have
    // come from setTimer refusing the delay.
    UITimerHandle* tooLong = reinterpret_cast<UITimerHandle*>(1);
    s.app.onUIThread([&] { tooLong = s.app.framework().setTimer(target.targetHandle(), 90000001u, 44); });
    EXPECT_EQ(nullptr, tooLong);
    // A marker timer after the others: when it has fired, the earlier ones have been taken.
    s.app.onUIThread([&] { s.app.framework().setTimer(target.targetHandle(), 1, 45); });
    ASSERT_TRUE(testsupport::waitFor([&] { return target.firedIds().size() == 2; }, kLongWaitMs));
    // The exact list also proves that 42, 43 and 44 did not arrive.
    EXPECT_EQ((std::vector<int>{41, 45}), target.firedIds());
    EXPECT_EQ(0, s.app.countSeen(UITimerMessage::MessageType));
}

// A timer killed after it fired but before its message was taken: killTimer says true, the
// message is not delivered, and its handle is freed when the message is taken (ASan checks).
TEST(UITimers, AFiredTimerKilledBeforeItsMessageIsNotDelivered) {
    // The timers fire when the test moves their clock on, however loaded the machine.
    HeldTimerClock timers;
    // Made after the clock, so the clock is already held when the application starts and is
    // released only after the application has gone.
    StartedApp s;
    TimerTarget target(s.app.framework());
    bool killed = false;
    s.app.onUIThread([&] {
        target.makeReceivable();
        UITimerHandle* handle = s.app.framework().setTimer(target.targetHandle(), 1, 7);
        // A failure here leaves only the lambda, not the test; killed then stays false and the
        // check after the call fails as well.
        ASSERT_NE(nullptr, handle);
        // The UI thread is busy here: the timer fires and its message waits in the queue.
        timers.advance(1);
        killed = s.app.framework().killTimer(handle);
    });
    EXPECT_TRUE(killed);
    s.app.onUIThread([&] { s.app.framework().setTimer(target.targetHandle(), 1, 8); });
    // The clock moves only after onUIThread has returned, so timer 8 is sure to be set by then.
    // Its arrival as the first id shows that 7 was dropped.
    timers.advance(1);
    ASSERT_TRUE(testsupport::waitFor([&] { return target.firedIds().size() == 1; }, kLongWaitMs));
    EXPECT_EQ(8, target.firedIds()[0]);
}

// A timer whose message meets the closed standby gate frees its handle all the same (ASan checks).
TEST(UITimers, ATimerRefusedByTheGateLeavesNothingBehind) {
    HeldTimerClock timers;
    StartedApp s;
    TimerTarget target(s.app.framework());
    UITimerHandle* handle = nullptr;
    s.app.onUIThread([&] {
        target.makeReceivable();
        // The gate is closed and opened again within the same lambda, so only timer 9 meets it
        // closed.
        s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
        handle = s.app.framework().setTimer(target.targetHandle(), 1, 9);
        // The UI thread is busy here: the timer fires into the closed gate.
        timers.advance(1);
        s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);
    });
    ASSERT_NE(nullptr, handle);
    // The refused timer never comes; the next one does.
    s.app.onUIThread([&] { s.app.framework().setTimer(target.targetHandle(), 1, 10); });
    timers.advance(1);
    // Waits for 10 to be the last id, not for a count of one: had 9 slipped through, the wait
    // would still end and the comparison below would show both.
    ASSERT_TRUE(testsupport::waitFor([&] {
        std::vector<int> f = target.firedIds();
        return !f.empty() && f.back() == 10;
    }, kLongWaitMs));
    EXPECT_EQ(std::vector<int>{10}, target.firedIds());
}

TEST(UIOsd, RequestingAndReleasingGoThroughTheClient) {
    StartedApp s;
    // Both take what requestOSD returns, so a refusal shows as refused being false.
    bool granted = false, refused = true;
    s.app.onUIThread([&] {
        // Empties the record of calls made during start-up; each later takeCalls then gives only
        // the calls since the one before.
        s.client.takeCalls();
        granted = s.app.framework().requestOSD();
        std::vector<std::string> calls = s.client.takeCalls();
        EXPECT_EQ((std::vector<std::string>{"requestOSD", "setPalette()", "setOsdPosition"}), calls);
        // The OSD is already held, so the client is asked again but the palette and position are
        // not sent a second time.
        s.app.framework().requestOSD();
        EXPECT_EQ((std::vector<std::string>{"requestOSD"}), s.client.takeCalls());
        s.app.framework().releaseOSD();
        EXPECT_EQ((std::vector<std::string>{"releaseOSD", "refreshFullScreenOSD", "updateResources", "updateVisibleContent"}),
                  s.client.takeCalls());
        s.client.grantOSD = false;
        refused = s.app.framework().requestOSD();
        // Set while the OSD is refused: the framework keeps the palette and gives it back even so.
        IVRAPaletteResource palette;
        palette.count = 2;
        palette.entries[1][1] = 200;
        s.app.framework().setPalette(palette);
        EXPECT_EQ(200, s.app.framework().getPalette().entries[1][1]);
    });
    EXPECT_TRUE(granted);
    EXPECT_FALSE(refused);
    EXPECT_EQ(1280u, s.app.framework().osdWidth());
    EXPECT_TRUE(s.app.framework().osdIsTrueColour());
}

TEST(UIOsd, WithoutAClientTheDisplayStepsDoNothing) {
    ControlFacade control;
    TestApp app;
    ASSERT_TRUE(app.startUI(&control.facade, false, nullptr));
    // The application becomes current some time after startUI returns, so the test waits for that
    // before giving the UI thread work.
    ASSERT_TRUE(testsupport::waitFor([&] { return app.framework().currentApp() == &app; }, kLongWaitMs));
    bool granted = true;
    app.onUIThread([&] {
        granted = app.framework().requestOSD();
        // Releasing reports true even though nothing was granted, while updating the display
        // reports false.
        EXPECT_TRUE(app.framework().releaseOSD());
        EXPECT_FALSE(app.framework().updateDisplay());
    });
    EXPECT_FALSE(granted);
    EXPECT_EQ(0u, app.framework().osdWidth());
    app.exitApplication();
}

TEST(UICommands, ACommandRunsOnTheUIThreadAndARefusedOneIsDeletedUnrun) {
    StartedApp s;
    std::promise<std::string> ranOn;
    s.app.framework().commandThread()->enqueueCommand(new FunctionCommand([&] { ranOn.set_value(currentThreadName()); }));
    // get() blocks until the command has set the thread's name, so no other wait is needed.
    EXPECT_EQ("UIFrameworkTask", ranOn.get_future().get());
    EXPECT_FALSE(s.app.framework().commandThread()->enqueueCommand(nullptr));

    // The counters are atomic and held by reference, since the command may run or be deleted on
    // another thread and they must still be readable after it is gone.
    struct Counted : AnyCommand {
        Counted(std::atomic<int>& r, std::atomic<int>& d) : runs(r), deletions(d) {}
        ~Counted() override { ++deletions; }
        void execute() override { ++runs; }
        std::atomic<int>& runs;
        std::atomic<int>& deletions;
    };
    std::atomic<int> runs{0}, deletions{0};
    s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    // True does not promise a run: with the gate closed the command is accepted, then deleted
    // without execute(). The caller has given it up either way and must not touch it again.
    EXPECT_TRUE(s.app.framework().commandThread()->enqueueCommand(new Counted(runs, deletions)));
    s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);
    // Read without a wait, so the deletion has to be complete by the time the gate is open again.
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());
}

}  // namespace uitargetsandtimerstest
