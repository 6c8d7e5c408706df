#include "utilities/CommandThread.h"
#include "utilities/SynchronousCommand.h"

#include "CommandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

using testsupport::EventLog;
using testsupport::Gate;
using testsupport::LoggedCommand;
using testsupport::eventually;
using testsupport::logged;

std::string LoggedCommand::lastThreadName;
pthread_t LoggedCommand::lastThread;

namespace {

typedef std::vector<std::string> Events;

// Passes commands on to a command thread and notes each hand-over in the log.
class NotingThread : public AnyCommandThread {
public:
    NotingThread(AnyCommandThread& target, EventLog& log) : m_target(target), m_log(log) {}
    bool enqueueCommand(AnyCommand* cmd) override {
        bool queued = m_target.enqueueCommand(cmd);
        m_log.add(queued ? "queued" : "refused");
        return queued;
    }

private:
    AnyCommandThread& m_target;
    EventLog& m_log;
};

}  // namespace

TEST(CommandThread, RunsCommandsInQueueOrderOnItsNamedThreadAndDeletesEach) {
    EventLog log;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("cmd-thread", 2, 0, 8));
    EXPECT_TRUE(thread.isStarted());
    EXPECT_EQ("cmd-thread", thread.name());
    for (const char* tag : {"A", "B", "C"}) EXPECT_TRUE(thread.enqueueCommand(new LoggedCommand(log, tag)));
    ASSERT_TRUE(eventually([&] { return logged(log, "del C"); }));
    Events events = log.events();
    Events runsAndDeletes;
    for (const std::string& e : events) {
        if (e.compare(0, 6, "break ") != 0) runsAndDeletes.push_back(e);
    }
    EXPECT_EQ((Events{"run A", "del A", "run B", "del B", "run C", "del C"}), runsAndDeletes);
    // breakExecution() is called as each command is queued, before it runs.
    for (const char* tag : {"A", "B", "C"}) {
        auto brk = std::find(events.begin(), events.end(), std::string("break ") + tag);
        auto run = std::find(events.begin(), events.end(), std::string("run ") + tag);
        EXPECT_LT(brk, run) << tag;
    }
    EXPECT_EQ("cmd-thread", LoggedCommand::lastThreadName);
    EXPECT_FALSE(pthread_equal(pthread_self(), LoggedCommand::lastThread));
}

TEST(CommandThread, CommandsBehindTheExitCommandAreDeletedUnrun) {
    EventLog log;
    Gate gate;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("exit-order", 2, 0, 8));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "G", false, &gate)));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "A")));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "B")));
    ASSERT_TRUE(thread.enqueueCommand(new CommandThread::ExitThreadCommand(thread)));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "D")));
    gate.open();
    ASSERT_TRUE(eventually([&] { return logged(log, "del D"); }));
    EXPECT_TRUE(logged(log, "run A"));
    EXPECT_TRUE(logged(log, "run B"));
    EXPECT_FALSE(logged(log, "run D"));
    EXPECT_TRUE(thread.terminateAndWaitForExit());
    EXPECT_TRUE(thread.isTerminated());
}

TEST(CommandThread, AfterTerminationCommandsAreRefusedAndDeleted) {
    EventLog log;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("terminated", 2, 0, 4));
    EXPECT_TRUE(thread.terminateAndWaitForExit());
    EXPECT_FALSE(thread.isStarted());
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "late")));
    EXPECT_EQ(Events{"del late"}, log.events());
    EXPECT_FALSE(thread.enqueueCommand(nullptr));
    EXPECT_TRUE(thread.terminateAndWaitForTermination());  // again: nothing left to end
}

TEST(CommandThread, WithoutAQueueEveryCommandIsRefused) {
    EventLog log;
    CommandThread thread;
    EXPECT_FALSE(thread.initialise("no-queue", 2, 0, -1));
    EXPECT_FALSE(thread.isStarted());
    EXPECT_FALSE(thread.enqueueCommand(new LoggedCommand(log, "X")));
    EXPECT_TRUE(logged(log, "del X"));
    EXPECT_FALSE(thread.restartTerminatedThread());
}

TEST(CommandThread, EnqueueWaitsForRoomInAFullQueue) {
    EventLog log;
    Gate gate;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("full", 2, 0, 1));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "G", false, &gate)));
    ASSERT_TRUE(eventually([&] { return logged(log, "run G"); }));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "A")));  // fills the queue
    auto queued = std::async(std::launch::async, [&] { return thread.enqueueCommand(new LoggedCommand(log, "B")); });
    EXPECT_EQ(std::future_status::timeout, queued.wait_for(std::chrono::milliseconds(30)));
    gate.open();
    EXPECT_TRUE(queued.get());
    ASSERT_TRUE(eventually([&] { return logged(log, "del B"); }));
    EXPECT_TRUE(logged(log, "run B"));
}

TEST(CommandThread, ARestartedThreadKeepsItsNameAndRunsCommandsAgain) {
    EventLog log;
    char name[32];
    strcpy(name, "restartable");
    CommandThread thread;
    ASSERT_TRUE(thread.initialise(name, 1, 0, 4));
    strcpy(name, "overwritten");  // the thread keeps its own copy
    ASSERT_TRUE(thread.terminateAndWaitForExit());
    ASSERT_TRUE(thread.restartTerminatedThread());
    EXPECT_TRUE(thread.isStarted());
    EXPECT_FALSE(thread.isTerminated());
    EXPECT_FALSE(thread.restartTerminatedThread());  // one runs already
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "again")));
    ASSERT_TRUE(eventually([&] { return logged(log, "del again"); }));
    EXPECT_TRUE(logged(log, "run again"));
    EXPECT_EQ("restartable", LoggedCommand::lastThreadName);
}

TEST(CommandThread, DestroyingRunsWhatWasQueuedBeforeAndEndsTheThread) {
    EventLog log;
    Gate gate;
    std::thread opener;
    {
        CommandThread thread;
        ASSERT_TRUE(thread.initialise("destroyed", 2, 0, 4));
        ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "G", false, &gate)));
        ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "A")));
        opener = std::thread([&] {
            ZIDAD_Sleep(20);
            gate.open();
        });
    }
    opener.join();
    EXPECT_TRUE(logged(log, "run A"));
    EXPECT_TRUE(logged(log, "del A"));
}

TEST(DoSyncCommand, ReturnsTrueOnceTheCommandHasRunOnTheOtherThread) {
    EventLog log;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("sync", 2, 0, 4));
    EXPECT_TRUE(doSyncCommand(thread, new LoggedCommand(log, "S")));
    // It ran on the command thread, and doSyncCommand itself deleted it after the wait.
    EXPECT_EQ((Events{"run S", "del S"}), log.events());
    EXPECT_EQ("sync", LoggedCommand::lastThreadName);
    EXPECT_FALSE(doSyncCommand(thread, nullptr));
}

TEST(DoSyncCommand, ManyCallersFromManyThreads) {
    EventLog log;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("sync-many", 2, 0, 2));
    std::vector<std::thread> callers;
    std::atomic<int> succeeded(0);
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (doSyncCommand(thread, new LoggedCommand(log, std::to_string(t)))) succeeded++;
            }
        });
    }
    for (std::thread& c : callers) c.join();
    EXPECT_EQ(200, succeeded);
    EXPECT_EQ(400u, log.count());
}

TEST(DoSyncCommand, OnATerminatedThreadReturnsFalseAtOnce) {
    EventLog log;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("sync-ended", 2, 0, 4));
    ASSERT_TRUE(thread.terminateAndWaitForExit());
    EXPECT_FALSE(doSyncCommand(thread, new LoggedCommand(log, "S")));
    EXPECT_EQ(Events{"del S"}, log.events());
}

TEST(DoSyncCommand, IsReleasedWithFalseWhenTheThreadDiscardsTheCommand) {
    EventLog log;
    Gate gate;
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("sync-discard", 2, 0, 4));
    ASSERT_TRUE(thread.enqueueCommand(new LoggedCommand(log, "G", false, &gate)));
    ASSERT_TRUE(thread.enqueueCommand(new CommandThread::ExitThreadCommand(thread)));
    NotingThread noting(thread, log);
    auto result = std::async(std::launch::async, [&] { return doSyncCommand(noting, new LoggedCommand(log, "S")); });
    ASSERT_TRUE(eventually([&] { return logged(log, "queued"); }));  // S waits behind the exit
    gate.open();
    ASSERT_EQ(std::future_status::ready, result.wait_for(testsupport::kPatience));
    EXPECT_FALSE(result.get());
    EXPECT_FALSE(logged(log, "run S"));
    EXPECT_TRUE(logged(log, "del S"));
}
