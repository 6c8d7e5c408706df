#include "utilities/AnyCallbackHandler.h"
#include "utilities/CallbackMonitor.h"

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace callbackmonitortest {

using testsupport::Gate;

namespace {

struct Delivery {
    int handler;
    uintptr_t code;
    uintptr_t payload;
    pthread_t thread;
    std::string threadName;
};

// Records every event it is handed; optionally waits at a gate inside the first one.
class RecordingHandler : public AnyCallbackHandler {
public:
    RecordingHandler(int id, std::vector<Delivery>& log, std::mutex& lock)
        : m_id(id), m_log(log), m_lock(lock) {}
    void handleCallback(const ZIDAD_Message& message) override {
        char name[16] = {0};
        pthread_getname_np(pthread_self(), name, sizeof name);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_log.push_back({m_id, message.word[0], message.word[2], pthread_self(), name});
        }
        if (gate != nullptr) {
            Gate* g = gate;
            gate = nullptr;
            g->wait();
        }
    }
    ZIDAD_Message event(uintptr_t code, uintptr_t payload) {
        return ZIDAD_Message{{code, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), payload}};
    }
    Gate* gate = nullptr;

private:
    int m_id;
    std::vector<Delivery>& m_log;
    std::mutex& m_lock;
};

class CallbackMonitorTest : public ::testing::Test {
protected:
    size_t delivered() {
        std::lock_guard<std::mutex> hold(lock);
        return log.size();
    }
    std::vector<Delivery> log;
    std::mutex lock;
};

}  // namespace

TEST_F(CallbackMonitorTest, HandlersRunOnTheMonitorThreadInPostingOrder) {
    RecordingHandler first(1, log, lock);
    RecordingHandler second(2, log, lock);
    {
        CallbackMonitor monitor;
        ASSERT_TRUE(monitor.initialise("VideoMonitor", 16, 8192, 5));
        ASSERT_TRUE(monitor.run());
        for (uintptr_t i = 0; i < 40; ++i) {
            RecordingHandler& h = (i % 3 == 0) ? second : first;
            while (!monitor.signalCallback(h.event(100 + i, i))) ZIDAD_Sleep(1);
        }
        ASSERT_TRUE(testsupport::eventually([&] { return delivered() == 40; }));
        monitor.stop();
    }
    ASSERT_EQ(40u, log.size());
    for (uintptr_t i = 0; i < 40; ++i) {
        EXPECT_EQ((i % 3 == 0) ? 2 : 1, log[i].handler);
        EXPECT_EQ(100 + i, log[i].code);
        EXPECT_EQ(i, log[i].payload);
        EXPECT_TRUE(pthread_equal(log[0].thread, log[i].thread));
    }
    EXPECT_FALSE(pthread_equal(pthread_self(), log[0].thread));
    EXPECT_EQ("VideoMonitor", log[0].threadName);
}

TEST_F(CallbackMonitorTest, AnEventWithoutHandlerIsTakenAndIgnored) {
    RecordingHandler handler(1, log, lock);
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("IPMonitor", 4, 8192, 1));
    ASSERT_TRUE(monitor.run());
    EXPECT_TRUE(monitor.signalCallback(ZIDAD_Message{{5, 0, 6}}));
    EXPECT_TRUE(monitor.signalCallback(handler.event(7, 8)));
    ASSERT_TRUE(testsupport::eventually([&] { return delivered() == 1; }));
    monitor.stop();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(7u, log[0].code);
}

TEST_F(CallbackMonitorTest, AFullQueueDropsTheNewEvent) {
    RecordingHandler handler(1, log, lock);
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("AudioMonitor", 2, 8192, 1));
    EXPECT_TRUE(monitor.signalCallback(handler.event(1, 0)));
    EXPECT_TRUE(monitor.signalCallback(handler.event(2, 0)));
    EXPECT_FALSE(monitor.signalCallback(handler.event(3, 0)));
    // Destroyed without having run: the stop event cannot be queued and nothing is waited for.
}

TEST_F(CallbackMonitorTest, StopOnAMonitorThatNeverRanReturns) {
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("TSPlayerMonitor", 16, 8192, 5));
    monitor.stop();
    monitor.stop();
}

TEST_F(CallbackMonitorTest, WithoutAQueueNothingRuns) {
    CallbackMonitor monitor;
    EXPECT_FALSE(monitor.run());
    EXPECT_FALSE(monitor.signalCallback(ZIDAD_Message{{0, 0, 0}}));
    monitor.stop();
    EXPECT_FALSE(monitor.initialise("negative", -1, 0, 1));
}

TEST_F(CallbackMonitorTest, StopWaitsForRoomWhenTheQueueIsFull) {
    Gate gate;
    RecordingHandler handler(1, log, lock);
    handler.gate = &gate;
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("full-monitor", 2, 8192, 1));
    ASSERT_TRUE(monitor.run());
    ASSERT_TRUE(monitor.signalCallback(handler.event(1, 0)));
    ASSERT_TRUE(testsupport::eventually([&] { return delivered() == 1; }));  // thread holds event 1
    ASSERT_TRUE(monitor.signalCallback(handler.event(2, 0)));
    ASSERT_TRUE(monitor.signalCallback(handler.event(3, 0)));
    auto stopped = std::async(std::launch::async, [&] { monitor.stop(); });
    EXPECT_EQ(std::future_status::timeout, stopped.wait_for(std::chrono::milliseconds(30)));
    gate.open();
    bool stoppedInTime = stopped.wait_for(testsupport::kPatience) == std::future_status::ready;
    if (!stoppedInTime) monitor.signalCallback(ZIDAD_Message{{CallbackMonitor::StopCode, 0, 0}});  // unstick
    ASSERT_TRUE(stoppedInTime);
    EXPECT_EQ(3u, delivered());  // events queued before the stop were handled
}

// A post that may wait: it waits for the room the running thread makes, and gives up after its
// time-out while the thread is held; a monitor that does not run answers at once.
TEST_F(CallbackMonitorTest, APostThatMayWaitTakesTheRoomTheThreadMakes) {
    Gate gate;
    RecordingHandler handler(1, log, lock);
    handler.gate = &gate;
    CallbackMonitor monitor;
    ASSERT_TRUE(monitor.initialise("TSPlayerMonitor", 1, 8192, 5));
    EXPECT_FALSE(monitor.isRunning());
    ASSERT_TRUE(monitor.signalCallbackWithin(handler.event(1, 0), 1000));
    // Not running: full, and no wait for room that nobody makes.
    EXPECT_FALSE(monitor.signalCallbackWithin(handler.event(9, 0), 60000));
    ASSERT_TRUE(monitor.run());
    EXPECT_TRUE(monitor.isRunning());
    ASSERT_TRUE(testsupport::eventually([&] { return delivered() == 1; }));  // thread holds event 1
    ASSERT_TRUE(monitor.signalCallback(handler.event(2, 0)));
    EXPECT_FALSE(monitor.signalCallbackWithin(handler.event(9, 0), 20));
    auto posted = std::async(std::launch::async, [&] { return monitor.signalCallbackWithin(handler.event(3, 0), 60000); });
    EXPECT_EQ(std::future_status::timeout, posted.wait_for(std::chrono::milliseconds(30)));
    gate.open();
    EXPECT_TRUE(posted.get());
    ASSERT_TRUE(testsupport::eventually([&] { return delivered() == 3; }));
    monitor.stop();
    EXPECT_FALSE(monitor.isRunning());
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ((std::vector<uintptr_t>{1, 2, 3}), (std::vector<uintptr_t>{log[0].code, log[1].code, log[2].code}));
}

}  // namespace callbackmonitortest
