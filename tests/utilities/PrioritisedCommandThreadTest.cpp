#include "utilities/PrioritisedCommandThread.h"
#include "utilities/SynchronousCommand.h"

#include "CommandTestSupport.h"

#include <gtest/gtest.h>

#include <future>

using testsupport::EventLog;
using testsupport::Gate;
using testsupport::LoggedCommand;
using testsupport::eventually;
using testsupport::logged;

namespace {

typedef std::vector<std::string> Events;

// Only the "run" entries of the log, in order.
Events runs(EventLog& log) {
    Events out;
    for (const std::string& e : log.events()) {
        if (e.compare(0, 4, "run ") == 0) out.push_back(e.substr(4));
    }
    return out;
}

// A prioritised thread of the given queue length, busy in command "busy" until gate opens.
class BusyThread : public ::testing::Test {
protected:
    void start(int queueLength) {
        ASSERT_TRUE(thread.initialise("prio-thread", 2, 0, queueLength));
        ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "busy", false, &gate)));
        ASSERT_TRUE(eventually([&] { return logged(log, "run busy"); }));
    }
    void TearDown() override { gate.open(); }

    EventLog log;
    Gate gate;
    PrioritisedCommandThread thread;
};

}  // namespace

TEST_F(BusyThread, AHighPriorityCommandRunsBeforeWaitingOrdinaryOnes) {
    start(8);
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O1")));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O2")));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "H", true)));
    gate.open();
    ASSERT_TRUE(eventually([&] { return logged(log, "del O2"); }));
    EXPECT_EQ((Events{"busy", "H", "O1", "O2"}), runs(log));
    // Neither queue calls breakExecution() as commands are queued.
    for (const std::string& e : log.events()) EXPECT_NE(0, e.compare(0, 6, "break "));
}

TEST_F(BusyThread, AFullOrdinaryQueueRefusesAtOnce) {
    start(2);
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O1")));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O2")));
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "O3")));
    EXPECT_TRUE(logged(log, "del O3"));
}

TEST_F(BusyThread, AHighPriorityCommandIsAcceptedAndRunsWhenOnlyTheWakeUpFindsNoRoom) {
    start(2);
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O1")));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O2")));
    EXPECT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "H", true)));
    gate.open();
    ASSERT_TRUE(eventually([&] { return logged(log, "del O2"); }));
    EXPECT_EQ((Events{"busy", "H", "O1", "O2"}), runs(log));
}

TEST_F(BusyThread, AFullHighPriorityQueueRefusesAtOnce) {
    start(1);
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "H1", true)));
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "H2", true)));
    EXPECT_TRUE(logged(log, "del H2"));
    gate.open();
    ASSERT_TRUE(eventually([&] { return logged(log, "del H1"); }));
    EXPECT_EQ((Events{"busy", "H1"}), runs(log));
}

TEST_F(BusyThread, TerminationEndsAlsoWhenTheOrdinaryQueueIsFull) {
    start(2);
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O1")));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "O2")));
    auto ended = std::async(std::launch::async, [&] { return thread.terminateAndWaitForExit(); });
    EXPECT_EQ(std::future_status::timeout, ended.wait_for(std::chrono::milliseconds(30)));
    gate.open();
    bool endedInTime = ended.wait_for(testsupport::kPatience) == std::future_status::ready;
    if (!endedInTime) thread.enqueueCommand(new CommandThread::ExitThreadCommand(thread));  // unstick
    ASSERT_TRUE(endedInTime);
    EXPECT_TRUE(ended.get());
    EXPECT_EQ((Events{"busy", "O1", "O2"}), runs(log));  // queued before the exit: they ran
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "late", true)));
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "late2")));
    EXPECT_TRUE(logged(log, "del late"));
    EXPECT_TRUE(logged(log, "del late2"));
}

TEST(PrioritisedCommandThread, DoSyncCommandWorksWithEitherPriority) {
    EventLog log;
    PrioritisedCommandThread thread;
    ASSERT_TRUE(thread.initialise("prio-sync", 3, 0, 4));
    EXPECT_TRUE(doSyncCommand(thread, new LoggedCommand(log, "O")));
    // The wrapper keeps the default priority, so a high-priority command passes as ordinary.
    EXPECT_TRUE(doSyncCommand(thread, new LoggedCommand(log, "H", true)));
    EXPECT_EQ((Events{"run O", "del O", "run H", "del H"}), log.events());
    EXPECT_EQ("prio-sync", LoggedCommand::lastThreadName);
}

TEST(PrioritisedCommandThread, WithoutQueuesNothingStarts) {
    EventLog log;
    PrioritisedCommandThread thread;
    EXPECT_FALSE(thread.initialise("prio-none", 2, 0, -1));
    EXPECT_FALSE(thread.isStarted());
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "X")));
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "Y", true)));
    EXPECT_EQ((Events{"del X", "del Y"}), log.events());
}
