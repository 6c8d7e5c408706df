// The remote key press publisher, which waits for its listeners' answers: who sees a key, in
// which order, and what the key's result is, for listeners answering inside their call, later
// from another thread, or leaving before their turn.
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "tests/ivra/publishers/PublisherSamples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

enum Answer { NOW_FALSE, NOW_TRUE, LATER_FALSE, LATER_TRUE, HOLD };

class KeyListener : public AnyRemoteKeyPressListener {
public:
    KeyListener(CallLog& log, int id, Answer answer) : m_log(log), m_id(id), m_answer(answer) {}
    ~KeyListener() override {
        if (m_later.joinable()) m_later.join();
    }
    void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& callback) override {
        m_log.add(m_id, "remoteKeyPress", std::to_string(key));
        switch (m_answer) {
        case NOW_FALSE:
        case NOW_TRUE:
            callback.keyPressHandled(m_answer == NOW_TRUE);
            break;
        case LATER_FALSE:
        case LATER_TRUE:
            // Answered on another thread, after the call has returned.
            m_later = std::thread([&callback, this] { callback.keyPressHandled(m_answer == LATER_TRUE); });
            break;
        case HOLD:
            m_held.store(&callback);
            break;
        }
    }
    // The held call-back's answer (HOLD), once the key has come.
    void release(bool handled) {
        AnyRemoteKeyPressResultCallback* callback = nullptr;
        while ((callback = m_held.exchange(nullptr)) == nullptr) std::this_thread::yield();
        callback->keyPressHandled(handled);
    }

private:
    CallLog& m_log;
    int m_id;
    Answer m_answer;
    std::thread m_later;
    std::atomic<AnyRemoteKeyPressResultCallback*> m_held{nullptr};
};

struct Case {
    const char* name;
    std::vector<Answer> listeners;
    bool result;
    std::vector<int> called;
};

TEST(RemoteKeyPressPublisher, OffersTheKeyInOrderUntilAListenerHandlesIt) {
    const Case cases[] = {
        {"no listener", {}, false, {}},
        {"false then true", {NOW_FALSE, LATER_TRUE}, true, {1, 2}},
        {"the first handles it", {NOW_TRUE, NOW_FALSE}, true, {1}},
        {"later answers, none handles it", {LATER_FALSE, LATER_FALSE}, false, {1, 2}},
        {"a later true stops the offer", {LATER_TRUE, NOW_TRUE}, true, {1}},
    };
    for (const Case& c : cases) {
        RemoteKeyPressPublisher publisher(0);  // waits without limit, as the key chain was built
        CallLog log;
        std::vector<std::unique_ptr<KeyListener>> listeners;
        for (size_t i = 0; i < c.listeners.size(); ++i) {
            listeners.emplace_back(new KeyListener(log, static_cast<int>(i + 1), c.listeners[i]));
            ASSERT_TRUE(publisher.registerListener(listeners.back().get()));
        }
        EXPECT_EQ(c.result, publisher.remoteKeyPress(526)) << c.name;
        EXPECT_EQ(c.called, log.order()) << c.name;
        for (int id : c.called) EXPECT_EQ((std::vector<std::string>{"remoteKeyPress(526)"}), log.callsOf(id)) << c.name;
    }
}

TEST(RemoteKeyPressPublisher, AListenerThatLeftBeforeItsTurnIsNeitherCalledNorAwaited) {
    RemoteKeyPressPublisher publisher(0);
    CallLog log;
    KeyListener first(log, 1, HOLD), second(log, 2, NOW_TRUE);
    ASSERT_TRUE(publisher.registerListener(&first));
    ASSERT_TRUE(publisher.registerListener(&second));
    EXPECT_FALSE(publisher.registerListener(&second));
    std::atomic<int> result{-1};
    std::thread press([&] { result.store(publisher.remoteKeyPress(527) ? 1 : 0); });
    // While the first listener decides, the second leaves (the publisher's lock is free).
    while (log.order().empty()) std::this_thread::yield();
    EXPECT_TRUE(publisher.deregisterListener(&second));
    EXPECT_FALSE(publisher.deregisterListener(&second));
    first.release(false);
    press.join();
    EXPECT_EQ(0, result.load());
    EXPECT_EQ((std::vector<int>{1}), log.order());
}

TEST(RemoteKeyPressPublisher, TheAnswerTimeOutIsASettingOfAFewSeconds) {
    EXPECT_EQ(3000u, RemoteKeyPressPublisher().answerTimeoutMs());
}

}  // namespace
