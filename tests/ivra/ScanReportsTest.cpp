// The NIT service list updater reporting to the control task while the task's queue is full and
// the task thread itself stops the updater: the finder's thread, which holds its observer lock
// while the updater reports, never waits for the queue, so the stop goes through, nothing hangs
// and every report reaches the task.
#include "ivra/ControlTaskReportPoster.h"
#include "ivra/IVRAControlTask.h"
#include "slx/scan/NITServiceListUpdater.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/slx/scan/ScanTestSupport.h"
#include "tests/utilities/ThreadTestSupport.h"
#include "utilities/QuoltTimer.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <gtest/gtest.h>

#include <condition_variable>

namespace scanreportstest {

namespace {

using namespace scantest;
using testsupport::Gate;
using testsection::Service;
using testsection::TransportStream;
using testsection::descriptor;

// Counts the reports on their way to the control task.
class CountingPoster : public AnyScanReportPoster {
public:
    explicit CountingPoster(AnyScanReportPoster& next) : m_next(next) {}
    void postReport(AnyMessage* message) override {
        ++posted;
        m_next.postReport(message);
    }
    std::atomic<int> posted{0};

private:
    AnyScanReportPoster& m_next;
};

// Attached after the updater: holds the finder's broadcast (and so its observer lock) until the
// task thread is about to stop the updater.
class HoldingObserver : public AnyServiceFinderObserver {
public:
    void foundServices(int, const TransportStreamAddress&, CountedPointerOfSolvaneServices, const UString&) override { hold(); }
    void foundNoServices(int, const TransportStreamAddress&) override { hold(); }
    void findComplete() override {}
    Gate inBroadcast, stopping;

private:
    void hold() {
        if (m_used.exchange(true)) return;
        inBroadcast.open();
        stopping.waitOpen();
        // Give the task thread time to reach the observer lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::atomic<bool> m_used{false};
};

// Runs on the task thread: waits for the go, then stops the updater (a scan starting).
class StopUpdater : public AnyTimeoutHandler {
public:
    StopUpdater(NITServiceListUpdater& updater, Gate& stopping) : m_updater(updater), m_stopping(stopping) {}
    void timeout(int) override {
        started.open();
        go.waitOpen();
        m_stopping.open();
        m_updater.stop();
        stopped = true;
    }
    Gate started, go;
    std::atomic<bool> stopped{false};

private:
    NITServiceListUpdater& m_updater;
    Gate& m_stopping;
};

class ScanReports : public FinderFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        start(&keeper);
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eitController;
        task.reset(new IVRAControlTask(setTop, collaborators));
        ASSERT_TRUE(task->initialise());
    }
    void TearDown() override {
        task.reset();
        FinderFixture::TearDown();
        QuoltTimerTerminate();
    }

    FakeNITVersionKeeper keeper;
    TestTuner tuner0{0};
    TestSetTop setTop{{&tuner0}};
    TestTimeKeeper timeKeeper;
    TestEITCacheController eitController;
    std::unique_ptr<IVRAControlTask> task;
};

TEST_F(ScanReports, AFullTaskQueueWhileAScanStartsHangsNothingAndEveryReportArrives) {
    ControlTaskReportPoster toTask(*task);
    CountingPoster poster(toTask);
    NITServiceListUpdater updater(*finder, poster);
    ASSERT_TRUE(updater.start());
    HoldingObserver holder;
    finder->attach(holder);

    // The task thread waits in a handler; the queue fills up behind it.
    StopUpdater stopper(updater, holder.stopping);
    ASSERT_TRUE(task->postMessage(new TimeoutWithHandlerMessage(1, &stopper)));
    ASSERT_TRUE(stopper.started.waitOpen());
    std::atomic<int> deleted(0);
    int fillers = 0;
    for (;;) {
        CountedMessage* filler = new CountedMessage(99, deleted);
        if (!task->postMessage(filler)) {
            delete filler;  // refused: still ours
            --deleted;
            break;
        }
        ++fillers;
    }
    ASSERT_EQ(static_cast<int>(IVRAControlTask::QUEUE_LENGTH), fillers);

    // A Norwegian background update: the finder reports the multiplex to the updater (which
    // meets the full queue) and then holds its broadcast in the holding observer.
    finder->setCountry(8);
    lock(TransportStreamAddress(30));
    finder->update(rawNit(0x3001, 3, {}, {TransportStream{0x0101, 0x2242, terrestrial(474000) + descriptor(0x41, {0x00, 0x01, 0x01})}}),
                   true);
    finder->update(sdtOf(0x0101, 0x2242, 1, {Service{1, serviceDescriptor(1, "P", "A")}}), true);
    ASSERT_TRUE(holder.inBroadcast.waitOpen()) << "the updater waited for the full queue inside the finder's broadcast";
    EXPECT_EQ(1, poster.posted.load());
    EXPECT_EQ(1u, task->pendingReports());

    // The task thread stops the updater while the finder still holds its observer lock.
    stopper.go.open();
    ASSERT_TRUE(eventually([&] { return stopper.stopped.load(); }));
    EXPECT_FALSE(updater.isActive());
    // The end of the update was reported before the stop took effect, or not at all once it
    // had: whatever was posted reaches the task.
    ASSERT_TRUE(eventually([&] { return task->pendingReports() == 0u && deleted.load() == fillers; }))
        << task->pendingReports() << " kept, " << deleted.load() << " of " << fillers << " fillers handled";
    EXPECT_GE(poster.posted.load(), 1);
    finder->detach(holder);
}

}  // namespace

}  // namespace scanreportstest
