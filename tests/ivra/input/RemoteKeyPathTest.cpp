// Keys through the porting layer's key call-back into the remote control's queue and thread
// "remote", on to the key manager and the system monitor, and on to the remote key press
// listeners with their answers. The key manager of these tests blocks on a gate to keep the
// thread busy while keys arrive, so what the queue keeps and drops is exact.
#include "ivra/AnyRemoteKeysBlockedListener.h"
#include "ivra/RemoteControl.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "porting/system/zaz_keys.h"
#include "slx/av/AnyKeypressManager.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using testsupport::waitFor;

// A key manager that records each key; while closed, the first key it gets holds the thread.
class GatedKeypressManager : public AnyKeypressManager {
public:
    bool handleKeypress(ZAZ_keypressId& key) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_keys.push_back(key);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
        return m_consume;
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void close() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    std::vector<ZAZ_keypressId> keys() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys;
    }
    bool waitForCount(size_t count) const {
        return waitFor([&] { return keys().size() >= count; });
    }

    bool m_consume = false;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ZAZ_keypressId> m_keys;
    bool m_open = true;
};

class RecordingHandler : public AnyZAZKeypressHandler {
public:
    bool handleKeypress(ZAZ_keypressId key) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_keys.push_back(key);
        return true;
    }
    std::vector<ZAZ_keypressId> keys() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<ZAZ_keypressId> m_keys;
};

class BlockedCount : public AnyRemoteKeysBlockedListener {
public:
    void remoteKeysBlocked() override { ++count; }
    int count = 0;  // the tests' key thread is the caller's own
};

class RemoteKeyPath : public ::testing::Test {
protected:
    void SetUp() override {
        zaz_keys_clear_callbacks();
        m_remote.reset(new RemoteControl(&m_manager, &m_monitor, &m_blocked));
        ASSERT_TRUE(m_remote->initialise());
    }
    void TearDown() override {
        m_manager.open();
        m_remote.reset();
        EXPECT_EQ(nullptr, zaz_keys_current_callback().data);
    }

    // The thread takes a first key and stays in the key manager.
    void holdThread(ZAZ_keypressId key) {
        m_manager.close();
        ASSERT_EQ(1, ZAZ_CallKeyPressFunction(key));
        ASSERT_TRUE(m_manager.waitForCount(1));
    }

    GatedKeypressManager m_manager;
    RecordingHandler m_monitor;
    BlockedCount m_blocked;
    std::unique_ptr<RemoteControl> m_remote;
};

TEST_F(RemoteKeyPath, KeysGoInOrderToTheKeyManagerThenTheSecondHandler) {
    EXPECT_EQ("remote", std::string(m_remote->threadName().charArray()));
    for (ZAZ_keypressId key : {ZAZ_KEY_UP, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}) ASSERT_EQ(1, ZAZ_CallKeyPressFunction(key));
    ASSERT_TRUE(waitFor([&] { return m_monitor.keys().size() == 3; }));
    std::vector<ZAZ_keypressId> expected = {ZAZ_KEY_UP, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT};
    EXPECT_EQ(expected, m_manager.keys());
    EXPECT_EQ(expected, m_monitor.keys());
}

TEST_F(RemoteKeyPath, ARepeatOfTheNewestWaitingKeyIsDroppedAndTheBookingSystemTold) {
    holdThread(ZAZ_KEY_EXIT);
    // A, B, B: the second B repeats the newest waiting key (a held key): dropped.
    EXPECT_TRUE(m_remote->handleKeypress(ZAZ_KEY_LEFT));
    EXPECT_TRUE(m_remote->handleKeypress(ZAZ_KEY_RIGHT));
    EXPECT_FALSE(m_remote->handleKeypress(ZAZ_KEY_RIGHT));
    EXPECT_EQ(1, m_blocked.count);
    // A again after B, while A still waits at the head: a press of its own, queued.
    EXPECT_TRUE(m_remote->handleKeypress(ZAZ_KEY_LEFT));
    m_manager.open();
    ASSERT_TRUE(m_manager.waitForCount(4));
    ASSERT_TRUE(waitFor([&] { return m_monitor.keys().size() == 4; }));
    EXPECT_EQ((std::vector<ZAZ_keypressId>{ZAZ_KEY_EXIT, ZAZ_KEY_LEFT, ZAZ_KEY_RIGHT, ZAZ_KEY_LEFT}), m_manager.keys());
    // With the queue empty the same key goes in again.
    EXPECT_TRUE(m_remote->handleKeypress(ZAZ_KEY_LEFT));
    ASSERT_TRUE(m_manager.waitForCount(5));
    EXPECT_EQ(1, m_blocked.count);
}

// A PIN typed at once through the call-back (as the console's "testmenu" types the factory test
// menu's) while the thread is still busy with a first key: every digit arrives, in order, its
// repeated digits included.
TEST_F(RemoteKeyPath, APinTypedWhileTheThreadIsBusyArrivesWhole) {
    holdThread(ZAZ_KEY_EXIT);
    const std::vector<int> pin = {1, 3, 5, 7, 9, 1, 3};
    std::vector<ZAZ_keypressId> expected = {ZAZ_KEY_EXIT};
    for (int digit : pin) {
        ASSERT_EQ(1, ZAZ_CallKeyPressFunction(ZAZ_KEY_ZERO + digit));
        expected.push_back(ZAZ_KEY_ZERO + digit);
    }
    m_manager.open();
    ASSERT_TRUE(m_manager.waitForCount(expected.size()));
    ASSERT_TRUE(waitFor([&] { return m_monitor.keys().size() == expected.size(); }));
    EXPECT_EQ(expected, m_manager.keys());
    EXPECT_EQ(0, m_blocked.count);
}

TEST_F(RemoteKeyPath, AFullQueueOfFiftyDropsTheKey) {
    holdThread(ZAZ_KEY_EXIT);
    std::vector<ZAZ_keypressId> sent = {ZAZ_KEY_EXIT};
    for (int i = 0; i < RemoteControl::QUEUE_LENGTH; ++i) {
        // No key repeats the one before it, so only the room counts.
        ZAZ_keypressId key = i == 0 ? ZAZ_KEY_UP : ZAZ_KEY_ZERO + i % 10;
        ASSERT_TRUE(m_remote->handleKeypress(key)) << i;
        sent.push_back(key);
    }
    EXPECT_FALSE(m_remote->handleKeypress(ZAZ_KEY_POWER));
    EXPECT_EQ(1, ZAZ_CallKeyPressFunction(ZAZ_KEY_POWER));  // through the call-back: lost as well
    EXPECT_EQ(0, m_blocked.count);
    m_manager.open();
    ASSERT_TRUE(m_manager.waitForCount(sent.size()));
    ASSERT_TRUE(waitFor([&] { return m_monitor.keys().size() == sent.size(); }));
    EXPECT_EQ(sent, m_manager.keys());
}

// The UI application client's part: its key-manager answer is the publisher's.
class PublisherClient : public AnyKeypressManager {
public:
    explicit PublisherClient(RemoteKeyPressPublisher& publisher) : m_publisher(publisher) {}
    bool handleKeypress(ZAZ_keypressId& key) override {
        bool handled = m_publisher.remoteKeyPress(key);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(handled);
        return handled;
    }
    std::vector<bool> results() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }

private:
    RemoteKeyPressPublisher& m_publisher;
    mutable std::mutex m_mutex;
    std::vector<bool> m_results;
};

// Answers every key at once, except the keys it is told to sit on: for those it keeps the
// call-back and answers only when the test says.
class SilentListener : public AnyRemoteKeyPressListener {
public:
    explicit SilentListener(ZAZ_keypressId silentKey) : m_silentKey(silentKey) {}
    void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& callback) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_keys.push_back(key);
        if (key == m_silentKey) {
            m_kept = &callback;
        } else {
            callback.keyPressHandled(true);
        }
    }
    void answerLate() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept != nullptr) m_kept->keyPressHandled(true);
        m_kept = nullptr;
    }
    std::vector<ZAZ_keypressId> keys() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys;
    }

private:
    const ZAZ_keypressId m_silentKey;
    mutable std::mutex m_mutex;
    std::vector<ZAZ_keypressId> m_keys;
    AnyRemoteKeyPressResultCallback* m_kept = nullptr;
};

TEST(RemoteKeyGuard, AListenerThatNeverAnswersReleasesTheKeyAndALateAnswerIsHarmless) {
    zaz_keys_clear_callbacks();
    RemoteKeyPressPublisher publisher(50);
    SilentListener silent(ZAZ_KEY_UP), next(ZAZ_KEY_NONE);
    ASSERT_TRUE(publisher.registerListener(&silent));
    ASSERT_TRUE(publisher.registerListener(&next));
    PublisherClient client(publisher);
    {
        RemoteControl remote(&client, nullptr);
        ASSERT_TRUE(remote.initialise());
        ASSERT_EQ(1, ZAZ_CallKeyPressFunction(ZAZ_KEY_UP));
        ASSERT_EQ(1, ZAZ_CallKeyPressFunction(ZAZ_KEY_DOWN));
        ASSERT_TRUE(waitFor([&] { return client.results().size() == 2; }));
        // UP: the silent listener's time ran out and the next listener took the key; DOWN: the
        // first listener answered at once.
        EXPECT_EQ((std::vector<ZAZ_keypressId>{ZAZ_KEY_UP, ZAZ_KEY_DOWN}), silent.keys());
        EXPECT_EQ((std::vector<ZAZ_keypressId>{ZAZ_KEY_UP}), next.keys());
        EXPECT_EQ((std::vector<bool>{true, true}), client.results());
    }
    // The answer comes after the key path has moved on and the remote control is gone: it frees
    // the abandoned call-back (the sanitizers see any use of freed memory or a leak).
    silent.answerLate();
}

TEST(RemoteKeyGuard, WithASingleSilentListenerTheKeyCountsAsNotHandled) {
    RemoteKeyPressPublisher publisher(50);
    SilentListener silent(ZAZ_KEY_UP);
    ASSERT_TRUE(publisher.registerListener(&silent));
    EXPECT_FALSE(publisher.remoteKeyPress(ZAZ_KEY_UP));
    EXPECT_TRUE(publisher.remoteKeyPress(ZAZ_KEY_DOWN));
    silent.answerLate();
}

}  // namespace
