// The control task's thread, message table, timer services and reports.
#include "ivra/IVRAControlTask.h"
#include "ivra/ReleaseTunerMessage.h"
#include "ivra/StartupLog.h"
#include "utilities/TimerServicesHandle.h"
#include "slx/acquisition/EventUpdateMessage.h"
#include "slx/acquisition/MhegApplicationLaunchedMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/slx/scan/ScanTestSupport.h"
#include "utilities/BasicArrays.h"
#include "utilities/QuoltTimer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <string>

namespace {

// Records each call with the thread it came on and whether that thread held the task mutex.
struct Heard {
    std::string what;
    std::thread::id thread;
    // Asked during the call itself, because only the thread that makes the call can tell whether
    // it holds the mutex. It is false while there is no task to ask.
    bool underTaskMutex;
};

class Hearing {
public:
    // Takes a reference to the pointer, not the pointer. The fixture builds its hearing before any
    // task exists, and the reference lets it see the task that start() sets later and the null
    // that stop() puts back.
    explicit Hearing(const IVRAControlTask*& task) : m_task(task) {}
    void add(const std::string& what) {
        // Listeners may add from the task thread and from the test thread, while the test reads
        // the list in between.
        std::lock_guard<std::mutex> guard(m_lock);
        m_heard.push_back({what, std::this_thread::get_id(), m_task != nullptr && m_task->isTaskMutexHeldByCaller()});
    }
    std::vector<Heard> heard() {
        // Returns a copy, so the caller can walk the list while the task thread goes on adding to
        // it.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_heard;
    }
    std::vector<std::string> what() {
        std::vector<std::string> names;
        // The lock is taken inside heard(). Taking m_lock here as well would deadlock, since a
        // std::mutex cannot be locked twice by one thread; count() relies on heard() in the same
        // way.
        for (const Heard& h : heard()) names.push_back(h.what);
        return names;
    }
    size_t count() { return heard().size(); }

private:
    const IVRAControlTask*& m_task;
    std::mutex m_lock;
    std::vector<Heard> m_heard;
};

// One listener serves two publishers. The plain names come from the stream publisher, while the
// "status", "analog" and "tune started" names with a tuner number come from the tuner status
// publisher, so a test can register it with both and still tell the calls apart.
class StreamListener : public AnyTransportStreamMessageListener, public AnyTunerStatusListener {
public:
    explicit StreamListener(Hearing& hearing) : m_hearing(hearing) {}
    void transportStreamLocked(const TransportStreamAddress&) override { m_hearing.add("locked"); }
    void transportStreamLockFailed(const TransportStreamAddress&) override { m_hearing.add("lock failed"); }
    void transportStreamLostLock(const TransportStreamAddress&) override { m_hearing.add("lost lock"); }
    void tuneStarted(const TransportStreamAddress&, int tuner) override { m_hearing.add("tune started " + std::to_string(tuner)); }
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, int tuner) override {
        m_hearing.add("status locked " + std::to_string(tuner));
    }
    void lockFailed(const TransportStreamAddress&, int tuner) override { m_hearing.add("status lock failed " + std::to_string(tuner)); }
    void lockInProgress(const TransportStreamAddress&, int tuner) override { m_hearing.add("status in progress " + std::to_string(tuner)); }
    void lostLock(const TransportStreamAddress&, int tuner) override { m_hearing.add("status lost lock " + std::to_string(tuner)); }
    void lockSucceededAnalog(const TransportStreamAddress&, int tuner) override { m_hearing.add("analog locked " + std::to_string(tuner)); }
    void lockFailedAnalog(const TransportStreamAddress&, int tuner) override { m_hearing.add("analog failed " + std::to_string(tuner)); }

private:
    Hearing& m_hearing;
};

class GuideListener : public AnyNowNextUpdateListener, public AnyScheduleUpdateListener {
public:
    explicit GuideListener(Hearing& hearing) : m_hearing(hearing) {}
    void nowNextUpdated(int service, IVRAEventType type) override {
        // The type is written as its number, so a NOW update for service 5 reads "now/next 5 0"
        // and a NEXT update "now/next 5 1".
        m_hearing.add("now/next " + std::to_string(service) + " " + std::to_string(static_cast<int>(type)));
    }
    void scheduleUpdated(int service, IVRAEventType type) override {
        m_hearing.add("schedule " + std::to_string(service) + " " + std::to_string(static_cast<int>(type)));
    }

private:
    Hearing& m_hearing;
};

class HeardTimeout : public AnyTimeoutHandler {
public:
    explicit HeardTimeout(Hearing& hearing) : m_hearing(hearing) {}
    void timeout(int id) override { m_hearing.add("timeout " + std::to_string(id)); }

private:
    Hearing& m_hearing;
};

class ControlTask : public ::testing::Test {
protected:
    // The timer module is up before a test creates its task, and goes down only after the task has
    // been destroyed.
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        // Runs after a test that failed half way too. Calling stop() a second time does no harm,
        // because resetting an empty pointer does nothing.
        stop();
        QuoltTimerTerminate();
    }

    void start(ControlTaskCollaborators collaborators = ControlTaskCollaborators()) {
        // The collaborators come in by value, so a test sets just those it cares about and the
        // gaps are filled here in the copy. One the test did set is kept.
        if (collaborators.timeKeeper == nullptr) collaborators.timeKeeper = &timeKeeper;
        if (collaborators.eitCacheController == nullptr) collaborators.eitCacheController = &eitController;
        task.reset(new IVRAControlTask(setTop, collaborators));
        taskView = task.get();
        // A failed ASSERT in a helper returns from the helper alone; the test that called start()
        // carries on.
        ASSERT_TRUE(task->initialise());
    }
    void stop() {
        // Cleared before the task is destroyed, so that a hearing does not ask a task that is
        // being taken down.
        taskView = nullptr;
        task.reset();
    }
    // Posts a message and waits until the task thread has handled it and every message before.
    void handle(AnyMessage* message) {
        ASSERT_TRUE(task->postMessage(message));
        flush();
    }
    void flush() {
        // The marker has a hearing of its own, so a flush adds nothing to the fixture's hearing
        // and the tests can compare that list exactly.
        Hearing marks(taskView);
        HeardTimeout mark(marks);
        // The queue is handled in order, so once the marker's handler has run, the messages posted
        // earlier are done. Work the task does after the marker message itself may still be going
        // on when flush() returns.
        ASSERT_TRUE(task->postMessage(new TimeoutWithHandlerMessage(-99, &mark)));
        // The marker and its hearing are locals that the queued message points to, so the function
        // has to stay here until the handler has been called.
        ASSERT_TRUE(eventually([&] { return marks.count() == 1; }));
    }

    // The tuners, the root, the time keeper and the cache controller are declared before the task
    // and so are destroyed after it. The task is attached to the tuners as an observer until it
    // goes, and needs them alive to detach.
    TestTuner tuner0{0};
    TestTuner tuner1{1};
    TestSetTop setTop{{&tuner0, &tuner1}};
    TestTimeKeeper timeKeeper;
    TestEITCacheController eitController;
    std::unique_ptr<IVRAControlTask> task;
    const IVRAControlTask* taskView = nullptr;
    // Bound to the taskView member, so it follows whichever task the fixture currently has.
    Hearing hearing{taskView};
};

// The scan's service finder answers for the alternative frequencies through the task.
class AlternativesFinder : public scantest::RecordingFinder {
public:
    AlternativesFinder() : RecordingFinder("alternatives") {}
    bool getAlternativesForFrequency(ArrayOfInt& frequencies, int& frequency) override {
        // Any other frequency is refused with the array left as it was, which the test checks with
        // 482000.
        if (frequency != 474000) return false;
        frequencies.push_back(498000);
        frequencies.push_back(522000);
        return true;
    }
};


}  // namespace

TEST_F(ControlTask, MessageTableRoutesEveryTypeToItsHandler) {
    struct Row {
        int type;
        const char* message;
        const char* handler;
    };
    // Compared with the task's table index by index, so the rows must stand in the same order as
    // the table and not merely hold the same entries.
    const Row rows[] = {
        {2, "ServiceListMessage", "handleServiceListMessageLocked"},
        {3, "DoRangeSearchMessage", "handleDoRangeSearchMessageLocked"},
        {4, "ActivateServiceMessage", "handleActivateServiceMessageLocked"},
        {5, "PrepareServiceMessage", "handlePrepareServiceMessageLocked"},
        {7, "EventUpdateMessage", "handleEventUpdateMessageLocked"},
        {8, "DoUpdateFinderMessage", "handleDoUpdateFinderMessageLocked"},
        {9, "UpdateFinderMessage", "handleUpdateFinderMessageLocked"},
        {10, "ServiceStatusMessage", "handleServiceStatusMessageLocked"},
        {14, "DeselectServiceMessage", "handleDeselectServiceMessageLocked"},
        {15, "UpdateMonitorMessage", "handleUpdateMonitorMessageLocked"},
        {17, "TransportStreamMessage", "handleTransportStreamMessageLocked"},
        {23, "ServiceListFileMessage", "handleServiceListFileMessageLocked"},
        {24, "DvrMessage", "handleDvrMessageLocked"},
        {27, "TimeoutWithHandlerMessage", "handleTimeoutWithHandlerMessageLocked"},
        {30, "MhegApplicationIsInterruptibleAfterServiceChangeMessage", "handleMhegApplicationIsInterruptibleMessageLocked"},
        {31, "MhegApplicationLaunchedMessage", "handleMhegApplicationLaunchedMessageLocked"},
        {32, "MhegInterruptionStatusMessage", "handleMhegInterruptionStatusMessageLocked"},
        {33, "RelatedContentMessage", "handleRelatedContentMessageLocked"},
        {34, "NoRelatedContentMessage", "handleNoRelatedContentMessageLocked"},
        {36, "VideoIFScalingMessage", "handleVideoIfScalingMessageLocked"},
        {39, "DoWebUpdateFinderMessage", "handleDoWebUpdateFinderMessageLocked"},
        {40, "WebUpdateFinderMessage", "handleWebUpdateFinderMessageLocked"},
        {41, "WebUpdateMonitorMessage", "handleWebUpdateMonitorMessageLocked"},
        {0x800, "ReleaseTunerMessage", "handleReleaseTunerMessageLocked"},
        {0x801, "MediaPlayerEndOfStreamMessage", "handleMediaPlayerEndOfStreamMessageLocked"},
    };
    unsigned count = 0;
    const IVRAControlTask::MessageRoute* routes = IVRAControlTask::messageRoutes(count);
    // Has to be fatal: the loop below runs to the table's count and would read past the end of
    // rows if the table were longer.
    ASSERT_EQ(sizeof rows / sizeof rows[0], count);
    for (unsigned i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i].type, routes[i].type);
        EXPECT_STREQ(rows[i].message, routes[i].message);
        EXPECT_STREQ(rows[i].handler, routes[i].handler);
        // Each row either has its handler or names the subsystem that brings it.
        EXPECT_TRUE((routes[i].handle != nullptr) != (routes[i].absentSubsystem != nullptr)) << routes[i].message;
    }

    // A handler that is not built yet is named absent when its message arrives; the message is
    // deleted like every other.
    start();
    std::atomic<int> deleted(0);
    int absentRows = 0;
    for (unsigned i = 0; i < count; ++i) {
        // A CountedMessage carries the type number but is not the class a built handler expects,
        // so it is sent just to the rows without a handler.
        if (routes[i].handle != nullptr) continue;
        ++absentRows;
        handle(new CountedMessage(routes[i].type, deleted));
        EXPECT_TRUE(StartupLog::wasNamedAbsent(routes[i].handler)) << routes[i].handler;
    }
    // handle() waits for a later message, so by now the deletions have happened, provided the task
    // deletes one message before it handles the next.
    EXPECT_EQ(absentRows, deleted.load());
}

TEST_F(ControlTask, OwnHandlersRunOnTheTaskThreadUnderTheTaskMutex) {
    start();
    StreamListener streams(hearing);
    GuideListener guide(hearing);
    task->getTransportStreamMessagePublisher()->registerListener(&streams);
    task->getScheduleUpdatePublisher()->registerListener(&guide);
    HeardTimeout timeout(hearing);
    TransportStreamAddress address;
    // Going through handle() puts a flush between the messages, so the calls are heard one after
    // another and the whole list can be compared in order.
    handle(new TransportStreamMessage(TransportStreamMessage::LOCK_SUCCEEDED, address));
    handle(new TransportStreamMessage(TransportStreamMessage::LOCK_FAILED, address));
    handle(new TransportStreamMessage(TransportStreamMessage::LOCK_LOST, address));
    handle(new EventUpdateMessage(12, EventUpdateMessage::SCHEDULE));
    handle(new TimeoutWithHandlerMessage(5, &timeout));
    EXPECT_EQ((std::vector<std::string>{"locked", "lock failed", "lost lock", "schedule 12 2", "timeout 5"}), hearing.what());
    for (const Heard& h : hearing.heard()) {
        // The test posts from its own thread, so a handler called directly inside postMessage()
        // would show this thread's id here.
        EXPECT_NE(std::this_thread::get_id(), h.thread) << h.what;
        EXPECT_TRUE(h.underTaskMutex) << h.what;
    }
    // The answer is about the calling thread. This thread does not hold the mutex, which shows
    // that the true answers above are not simply a constant.
    EXPECT_FALSE(task->isTaskMutexHeldByCaller());
}

TEST_F(ControlTask, AnUnknownTypeIsDeletedAndIdleTunersAreReEvaluatedAfterEveryMessage) {
    start();
    // Drops the calls made while the task was starting, so the count below begins at zero.
    eitController.taken();
    std::atomic<int> deleted(0);
    // Posted directly and not through handle(), whose marker message would set off another
    // evaluation and add a second pair of calls to the exact list expected below.
    ASSERT_TRUE(task->postMessage(new CountedMessage(99, deleted)));
    ASSERT_TRUE(eventually([&] { return deleted.load() == 1; }));
    // The tuners are evaluated after the message is dealt with, so the deletion alone does not
    // prove that both calls have arrived. Two calls are one for each tuner.
    ASSERT_TRUE(eventually([&] { return eitController.count() >= 2; }));
    EXPECT_EQ((std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}}), eitController.taken());

    // Switched off, the tuners are taken from the EIT cache and no message offers them again.
    task->setTunerIdleProcessingEnabled(false);
    // Read without waiting: the switch makes its calls before it returns. The same holds for
    // switching on again below.
    EXPECT_EQ((std::vector<std::pair<bool, int>>{{false, 0}, {false, 1}}), eitController.taken());
    handle(new CountedMessage(99, deleted));
    // By the time handle() returns, the evaluation that would follow the counted message is
    // already past, so an empty list means that it offered nothing.
    EXPECT_TRUE(eitController.taken().empty());
    task->setTunerIdleProcessingEnabled(true);
    EXPECT_EQ((std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}}), eitController.taken());
}

TEST_F(ControlTask, ReleaseTunerMessageClearsTheReservedFlag) {
    start();
    EXPECT_TRUE(task->releaseTuner(1));
    // The release is carried out on the task thread, so the flag is read only after the queue has
    // been worked through.
    flush();
    EXPECT_FALSE(task->isTunerReserved(1));
    // A released tuner that nothing else uses is offered to the EIT cache after the message.
    std::vector<std::pair<bool, int>> calls = eitController.taken();
    // Searched for and not compared as a whole, because the list may also hold calls for tuner 0
    // and calls made around other messages.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), std::make_pair(true, 1)));
}

TEST_F(ControlTask, TerminateEndsTheThreadWithMessagesStillQueued) {
    start();
    HoldingTimeout hold;
    ASSERT_TRUE(task->postMessage(new TimeoutWithHandlerMessage(1, &hold)));
    // Without this wait the thread might handle the terminate message before the others are
    // posted. Held in its handler, it finds all four in the queue when it is released.
    hold.waitUntilHolding();
    std::atomic<int> deleted(0);
    ASSERT_TRUE(task->postMessage(new TerminateMessage));
    // These are still accepted behind the terminate message, so the queue owns them from here on.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(task->postMessage(new CountedMessage(99, deleted)));
    hold.release();
    // The three behind the terminate message are never handled: the queue deletes them when the
    // task goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, deleted.load());
    // Called here and not left to TearDown(), since the messages count into a local that would be
    // gone by then.
    stop();
    EXPECT_EQ(3, deleted.load());
}

TEST_F(ControlTask, MhegApplicationLaunchMakesTheApplicationInterruptible) {
    start();
    handle(new MhegApplicationLaunchedMessage);
    EXPECT_TRUE(task->isMhegApplicationInterruptible());
}

TEST_F(ControlTask, NowNextUpdatesPassTheFilterScheduleUpdatesAlways) {
    start();
    GuideListener guide(hearing);
    task->getNowNextUpdatePublisher()->registerListener(&guide);
    task->getScheduleUpdatePublisher()->registerListener(&guide);
    struct Case {
        bool filterSet;
        int filterService;
        int service;
        int type;
        const char* heard;  // null: nothing
    };
    // The cases show the filter's states. With no filter set, NOW is dropped; with filter 5,
    // service 5 passes and service 6 does not; with filter -1, service 6 passes as well. SCHEDULE
    // is heard in each state, and type 3 reaches neither publisher even with the filter at -1.
    const Case cases[] = {
        {false, 0, 5, EventUpdateMessage::NOW, nullptr},
        {false, 0, 5, EventUpdateMessage::SCHEDULE, "schedule 5 2"},
        {true, 5, 6, EventUpdateMessage::NOW, nullptr},
        {true, 5, 5, EventUpdateMessage::NOW, "now/next 5 0"},
        {true, 5, 5, EventUpdateMessage::NEXT, "now/next 5 1"},
        {true, -1, 6, EventUpdateMessage::NEXT, "now/next 6 1"},
        {true, 5, 6, EventUpdateMessage::SCHEDULE, "schedule 6 2"},
        {true, -1, 6, 3, nullptr},
    };
    // The hearing keeps growing over the cases, so each one is judged by what it adds: nothing, or
    // exactly one entry at the end.
    size_t before = 0;
    for (const Case& c : cases) {
        // The filter is set or cancelled anew for each case, so no case depends on the state the
        // one before it left.
        if (c.filterSet) {
            task->setNowNextUpdateFilter(c.filterService);
        } else {
            task->cancelNowNextUpdateFilter();
        }
        handle(new EventUpdateMessage(c.service, c.type));
        std::vector<std::string> heard = hearing.what();
        if (c.heard == nullptr) {
            EXPECT_EQ(before, heard.size()) << c.service << " type " << c.type;
        } else {
            // Has to be fatal, because back() on an empty list is undefined.
            ASSERT_EQ(before + 1, heard.size()) << c.heard;
            EXPECT_EQ(c.heard, heard.back());
        }
        before = heard.size();
    }
}

TEST_F(ControlTask, RemindersArePolledOnlyWithAManagerAndTheBroadcastTime) {
    start();
    TestReminderManager reminders;
    // Neither a manager nor the time: nothing through a wake-up (at most 500 ms apart).
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    task->setReminderManager(reminders);
    // Longer than the longest gap between wake-ups, so the thread has had a chance to poll with a
    // manager but without the time.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(0, reminders.polls.load());
    // The check repeats at every wake-up, so the first poll follows soon after the time is known.
    timeKeeper.known.store(true);
    ASSERT_TRUE(eventually([&] { return reminders.polls.load() >= 1; }));
    // The fixed time that TestTimeKeeper gives from getUTC(), so the poll was handed the time
    // keeper's clock and not the system's.
    EXPECT_EQ(1700000000u, reminders.lastUtc.load());
    // Messages wake the thread often; it still polls only after more than a second.
    std::atomic<int> deleted(0);
    while (reminders.polls.load() < 3) handle(new CountedMessage(99, deleted));
    // The loop ended with at least three polls, so there are at least two intervals to measure;
    // with fewer than two polls the result would be -1 and fail here.
    EXPECT_GE(reminders.shortestInterval(), 1000);
}

TEST_F(ControlTask, TimerServicesRunTheHandlerOnTheTaskThread) {
    start();
    HeardTimeout handler(hearing);
    // The caller owns the handle, and the timer lives no longer than it does. The handler gets 42
    // as its id when the 10 milliseconds are over.
    std::unique_ptr<TimerServicesHandle> timer(task->startTimer(handler, 42, 10));
    ASSERT_NE(nullptr, timer);
    ASSERT_TRUE(eventually([&] { return hearing.count() == 1; }));
    Heard first = hearing.heard()[0];
    EXPECT_EQ("timeout 42", first.what);
    EXPECT_NE(std::this_thread::get_id(), first.thread);
    EXPECT_TRUE(first.underTaskMutex);

    // restart runs the same timer again.
    EXPECT_TRUE(timer->restart());
    ASSERT_TRUE(eventually([&] { return hearing.count() == 2; }));
    EXPECT_EQ("timeout 42", hearing.heard()[1].what);

    // Deleting the handle cancels the timer.
    std::unique_ptr<TimerServicesHandle> cancelled(task->startTimer(handler, 43, 300));
    ASSERT_NE(nullptr, cancelled);
    cancelled.reset();
    // Waits past the 300 milliseconds at which the cancelled timer would have run; the flush then
    // brings out an expiry that was already queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    flush();
    // One call from the start and one from the restart. It also shows that a timer runs once per
    // start, since a repeating 10 millisecond timer would have gone far beyond two by now.
    EXPECT_EQ(2u, hearing.count());

    // A timer that cannot be started gives no handle.
    EXPECT_EQ(nullptr, task->startTimer(handler, 44, QUOLT_TIMER_MAX_DURATION_MS + 1));
}

TEST_F(ControlTask, LockReportsReachTheStatusPublisherAtOnceAndTheStreamPublisherOnTheTaskThread) {
    start();
    StreamListener listener(hearing);
    task->getTunerStatusPublisher()->registerListener(&listener);
    task->getTransportStreamMessagePublisher()->registerListener(&listener);
    TransportStreamAddress address;
    VectorRazidud_uint8 plpIds;
    // Has id 7 and is not among the root's tuners, so the task cannot find an index for it.
    TestTuner stranger(7);
    task->tuneStarted(address, tuner1);
    task->lockInProgress(address, tuner1);
    task->lockSucceeded(address, plpIds, tuner1);
    task->lockFailedAnalog(address, stranger);
    flush();
    std::vector<Heard> heard = hearing.heard();
    // Four calls from the status publisher and one from the stream publisher. Of these four
    // reports, only the successful lock is passed on to the stream listeners.
    ASSERT_EQ(5u, heard.size());
    // The reports on the caller's thread come in order; the task thread's may fall among them.
    std::vector<std::string> here, onTask;
    // Split by thread first, so each list can be compared in order however the two threads
    // interleaved.
    for (const Heard& h : heard) (h.thread == std::this_thread::get_id() ? here : onTask).push_back(h.what);
    // A tuner that is not in the root's collection reports as tuner 0.
    EXPECT_EQ((std::vector<std::string>{"tune started 1", "status in progress 1", "status locked 1", "analog failed 0"}), here);
    EXPECT_EQ(std::vector<std::string>{"locked"}, onTask);
    // An unknown tuner and the first tuner both give 0, so the index alone cannot tell them apart.
    EXPECT_EQ(0u, task->getTunerIndex(stranger));
    EXPECT_EQ(1u, task->getTunerIndex(tuner1));
}

// A lock report meeting a full queue is kept, in order, and published once the task thread has
// made room; the reporting thread never waits for room, so it may hold a lock that the task
// thread needs before it can make room.
TEST_F(ControlTask, LockReportsMeetingAFullQueueArePublishedInOrderOnceItDrains) {
    start();
    StreamListener listener(hearing);
    task->getTransportStreamMessagePublisher()->registerListener(&listener);
    task->getTunerStatusPublisher()->registerListener(&listener);
    HoldingTimeout hold;
    ASSERT_TRUE(task->postMessage(new TimeoutWithHandlerMessage(1, &hold)));
    // The thread must have taken the holding message off the queue before the filling starts, or
    // the number of messages that fit would vary.
    hold.waitUntilHolding();
    std::atomic<int> deleted(0);
    int posted = 0;
    for (;;) {
        CountedMessage* filler = new CountedMessage(99, deleted);
        if (!task->postMessage(filler)) {
            delete filler;  // refused: still ours
            break;
        }
        ++posted;
    }
    // The message being handled no longer takes up a place, so the fillers alone make up the full
    // length.
    EXPECT_EQ(IVRAControlTask::QUEUE_LENGTH, posted);

    TransportStreamAddress address;
    VectorRazidud_uint8 plpIds;
    {
        // The tuner's thread holds a lock the handler on the task thread waits for.
        std::lock_guard<std::mutex> tunerLock(hold.blocker);
        // The handler now leaves its first wait and stops at the blocker, which this thread holds.
        // The queue therefore stays full during the three reports, and a report that waited for
        // room would hang here for good.
        hold.release();
        task->lockSucceeded(address, plpIds, tuner0);
        task->lockFailed(address, tuner0);
        task->lostLock(address, tuner0);
        EXPECT_EQ(3u, task->pendingReports());
        // The status publisher heard all three at once; the task thread, still waiting for the
        // tuner's lock, has published none of them to the stream publisher.
        EXPECT_EQ((std::vector<std::string>{"status locked 0", "status lock failed 0", "status lost lock 0"}), hearing.what());
    }
    // Three calls from the status publisher and three from the stream publisher.
    ASSERT_TRUE(eventually([&] { return hearing.count() == 6; }));
    std::vector<std::string> heard = hearing.what();
    // Skips the first three entries, which were checked above while the task thread was still
    // blocked.
    EXPECT_EQ((std::vector<std::string>{"locked", "lock failed", "lost lock"}), std::vector<std::string>(heard.begin() + 3, heard.end()));
    EXPECT_EQ(0u, task->pendingReports());
    // One more than was posted, because the refused filler that the test deleted itself counts
    // too.
    ASSERT_TRUE(eventually([&] { return deleted.load() == posted + 1; }));
}

TEST_F(ControlTask, ASecondTunerNeedsItsPmtHub) {
    // With false the root has both tuners but answers null for their PMT hubs.
    TestSetTop noHubs({&tuner0, &tuner1}, false);
    // Built directly, since start() insists that initialise() succeeds. The task then goes out of
    // scope after a failed initialise(), so its destructor has to cope with that state.
    IVRAControlTask withoutHub(noHubs, ControlTaskCollaborators());
    EXPECT_FALSE(withoutHub.initialise());
}

TEST_F(ControlTask, TheTaskWatchesEveryTunerOfTheRootUntilItGoes) {
    start();
    // Exactly one entry: the test tuner does not filter duplicates, so attaching twice would show
    // as two. The check also protects the index below.
    ASSERT_EQ(1u, tuner0.observers.size());
    ASSERT_EQ(1u, tuner1.observers.size());
    EXPECT_EQ(task.get(), tuner0.observers[0]);
    stop();
    EXPECT_TRUE(tuner0.observers.empty());
    EXPECT_TRUE(tuner1.observers.empty());
}

TEST_F(ControlTask, AlternativeFrequenciesComeFromTheScansServiceFinder) {
    AlternativesFinder finder;
    ServiceFinderProxy proxy;
    ASSERT_TRUE(proxy.initialise());
    ASSERT_TRUE(proxy.registerServiceFinder(ServiceFinderProxy::ALL_NETWORK_TYPES, finder));
    ControlTaskCollaborators collaborators;
    collaborators.serviceFinderProxy = &proxy;
    start(collaborators);
    ArrayOfInt found;
    // A variable and not a literal, because the finder takes the frequency by non-const reference.
    int frequency = 474000;
    ASSERT_TRUE(task->getAlternativesForFrequency(found, frequency));
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(498000, found[0]);
    EXPECT_EQ(522000, found[1]);
    ArrayOfInt none;
    frequency = 482000;
    EXPECT_FALSE(task->getAlternativesForFrequency(none, frequency));
    EXPECT_EQ(0u, none.size());
    // The proxy and the finder are locals of this test and the task was given a pointer to the
    // proxy. The task has to go before they do, and TearDown() would be too late.
    stop();
}
