#include "utilities/MessageQueue.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace messagequeuetest {

namespace {

// A message that counts how many of its kind have been deleted.
class CountedMessage : public AnyMessage {
public:
    explicit CountedMessage(int tag) : m_tag(tag) {}
    ~CountedMessage() override { deletions++; }
    int type() const override { return 2048; }
    int tag() const { return m_tag; }
    static std::atomic<int> deletions;

private:
    int m_tag;
};
std::atomic<int> CountedMessage::deletions(0);

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override { CountedMessage::deletions = 0; }
};

class RecordingHandler : public AnyTimeoutHandler {
public:
    void timeout(int id) override {
        ids.push_back(id);
        thread = pthread_self();
    }
    std::vector<int> ids;
    pthread_t thread{};
};

}  // namespace

TEST_F(MessageQueueTest, SendRefusesNullMessagesAndMissingQueues) {
    MessageQueue uninitialised;
    CountedMessage m(1);
    EXPECT_FALSE(uninitialised.send(&m, false));
    EXPECT_FALSE(uninitialised.blockingSend(&m));
    EXPECT_EQ(nullptr, uninitialised.receive(0));
    AnyMessage* peeked = &m;
    EXPECT_EQ(0u, uninitialised.getLast(peeked));
    EXPECT_EQ(nullptr, peeked);

    MessageQueue queue;
    EXPECT_FALSE(queue.initialise(-1));
    ASSERT_TRUE(queue.initialise(2));
    EXPECT_FALSE(queue.send(nullptr, false));
    EXPECT_FALSE(queue.send(nullptr, true));
    EXPECT_EQ(0, CountedMessage::deletions);
}

TEST_F(MessageQueueTest, AFullQueueRefusesAtOnceAndTheSenderKeepsTheMessage) {
    MessageQueue queue;
    ASSERT_TRUE(queue.initialise(1));
    ASSERT_TRUE(queue.send(new CountedMessage(1), false));
    CountedMessage* refused = new CountedMessage(2);
    EXPECT_FALSE(queue.send(refused, false));
    EXPECT_EQ(0, CountedMessage::deletions);
    EXPECT_EQ(2, refused->tag());  // still the sender's, still alive
    delete refused;
}

TEST_F(MessageQueueTest, BlockingSendWaitsUntilTheReceiverTakesAMessage) {
    MessageQueue queue;
    ASSERT_TRUE(queue.initialise(1));
    ASSERT_TRUE(queue.blockingSend(new CountedMessage(1)));
    std::atomic<bool> sent(false);
    std::thread sender([&] {
        sent = queue.blockingSend(new CountedMessage(2));
    });
    ZIDAD_Sleep(30);
    EXPECT_FALSE(sent);
    AnyMessage* first = queue.receive(-1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, static_cast<CountedMessage*>(first)->tag());
    delete first;
    sender.join();
    EXPECT_TRUE(sent);
    AnyMessage* second = queue.receive(0);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, static_cast<CountedMessage*>(second)->tag());
    delete second;
    EXPECT_EQ(nullptr, queue.receive(10));
}

TEST_F(MessageQueueTest, GetLastCountsAndShowsTheOldestWithoutTakingIt) {
    MessageQueue queue;
    ASSERT_TRUE(queue.initialise(4));
    AnyMessage* peeked = nullptr;
    EXPECT_EQ(0u, queue.getLast(peeked));
    EXPECT_EQ(nullptr, peeked);
    CountedMessage* a = new CountedMessage(1);
    CountedMessage* b = new CountedMessage(2);
    ASSERT_TRUE(queue.send(a, false));
    ASSERT_TRUE(queue.send(b, false));
    EXPECT_EQ(2u, queue.getLast(peeked));
    EXPECT_EQ(a, peeked);
    AnyMessage* next = queue.receive(0);
    EXPECT_EQ(a, next);
    delete next;
    EXPECT_EQ(1u, queue.getLast(peeked));
    EXPECT_EQ(b, peeked);
}

TEST_F(MessageQueueTest, FlushDeletesEverythingAndLeavesTheQueueUsable) {
    MessageQueue queue;
    ASSERT_TRUE(queue.initialise(3));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(queue.send(new CountedMessage(i), false));
    queue.flush();
    EXPECT_EQ(3, CountedMessage::deletions);
    AnyMessage* peeked = nullptr;
    EXPECT_EQ(0u, queue.getLast(peeked));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.send(new CountedMessage(i), false));
    queue.flush();
    EXPECT_EQ(6, CountedMessage::deletions);
}

TEST_F(MessageQueueTest, DestroyingTheQueueDeletesWhatItHolds) {
    {
        MessageQueue queue;
        ASSERT_TRUE(queue.initialise(5));
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.send(new CountedMessage(i), false));
        delete queue.receive(0);
        EXPECT_EQ(1, CountedMessage::deletions);
    }
    EXPECT_EQ(4, CountedMessage::deletions);
}

TEST(FoundationMessages, TypesAndTimerIds) {
    TerminateMessage terminate;
    TimeoutMessage timeout(5);
    TimeoutWithHandlerMessage withHandler(7, nullptr);
    const AnyMessage* messages[] = {&terminate, &timeout, &withHandler};
    const int types[] = {12, 26, 27};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(types[i], messages[i]->type());
    EXPECT_EQ(5, timeout.id());
    const TimeoutMessage& asTimeout = withHandler;
    EXPECT_EQ(7, asTimeout.id());
}

TEST(FoundationMessages, HandleCallsTheHandlerOnceOrNothingWithoutOne) {
    TimeoutWithHandlerMessage withoutHandler(7, nullptr);
    withoutHandler.handle();  // nothing to call, nothing happens
    RecordingHandler handler;
    TimeoutWithHandlerMessage message(7, &handler);
    EXPECT_EQ(&handler, message.handler());
    message.handle();
    EXPECT_EQ(std::vector<int>{7}, handler.ids);
}

// The receiving loop of an active object: a timer's handler message is answered on the owner's
// thread, and the terminate message ends the loop; what is left behind is deleted with the queue.
TEST_F(MessageQueueTest, AnActiveObjectRunsHandlersOnItsOwnThreadUntilTerminate) {
    RecordingHandler handler;
    std::vector<int> ownTimers;
    pthread_t owner{};
    {
        MessageQueue queue;
        ASSERT_TRUE(queue.initialise(8));
        std::thread active([&] {
            owner = pthread_self();
            for (;;) {
                AnyMessage* m = queue.receive(-1);
                if (m == nullptr) continue;
                int type = m->type();
                if (type == TimeoutMessage::MessageType) ownTimers.push_back(static_cast<TimeoutMessage*>(m)->id());
                if (type == TimeoutWithHandlerMessage::MessageType) static_cast<TimeoutWithHandlerMessage*>(m)->handle();
                delete m;
                if (type == TerminateMessage::MessageType) return;
            }
        });
        ASSERT_TRUE(queue.send(new TimeoutMessage(3), true));
        ASSERT_TRUE(queue.send(new TimeoutWithHandlerMessage(4, &handler), true));
        ASSERT_TRUE(queue.send(new TerminateMessage, true));
        ASSERT_TRUE(queue.send(new CountedMessage(9), true));
        active.join();
        EXPECT_EQ(0, CountedMessage::deletions);
    }
    EXPECT_EQ(1, CountedMessage::deletions);
    EXPECT_EQ(std::vector<int>{3}, ownTimers);
    EXPECT_EQ(std::vector<int>{4}, handler.ids);
    EXPECT_TRUE(pthread_equal(owner, handler.thread));
}

}  // namespace messagequeuetest
