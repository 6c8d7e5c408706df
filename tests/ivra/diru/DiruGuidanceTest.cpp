// The guidance prompt and the viewer's settings as the MHEG host functions give them: the prompt
// reaches the control task's guidance listeners and their answer comes back; with no listener
// the prompt is refused at once; a prompt nobody answers in time counts as not accepted and the
// late answer is dropped (the handler it writes into still exists); the PIN status follows the
// MHEG client's PIN mechanism and protection.
#include "ivra/diru/DiruGuidance.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "ivra/publishers/GuidanceHandler.h"
#include "ivra/publishers/GuidancePublisher.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace diruguidancetest {

class GuidanceSetTop : public diruhostfake::RecordingDiruSetTop {
public:
    AnyGuidancePublisher* guidancePublisher() override { return &publisher; }
    GuidancePublisher publisher;
};

// Answers each prompt from a thread of its own, after `delayMs`, or keeps the handler to answer
// later.
class Listener : public AnyGuidanceListener {
public:
    void promptForGuidance(const UString& prompt, GuidanceHandler& handler) override {
        prompts.push_back(prompt);
        if (answerNow) {
            handler.guidanceAccepted(accept);
            return;
        }
        kept.store(&handler);
    }
    std::vector<UString> prompts;
    bool answerNow = true;
    bool accept = true;
    std::atomic<GuidanceHandler*> kept{nullptr};
};

class DiruGuidance : public ::testing::Test {
protected:
    void TearDown() override { DIRU_SetGuidanceWaitMsForTest(0); }
    GuidanceSetTop setTop;
    Listener listener;
};

TEST_F(DiruGuidance, TheListenersAnswerReachesTheCaller) {
    diruhostfake::InstalledSetTop installed(setTop);
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    for (bool accept : {true, false}) {
        listener.accept = accept;
        unsigned accepted = 7;
        int redraw = 7;
        EXPECT_TRUE(DIRU_PromptForGuidance("Strong language", &accepted, &redraw));
        EXPECT_EQ(accept ? 1u : 0u, accepted);
        EXPECT_EQ(0, redraw);
    }
    ASSERT_EQ(2u, listener.prompts.size());
    EXPECT_EQ(UString("Strong language"), listener.prompts[0]);
}

TEST_F(DiruGuidance, WithoutAListenerThePromptIsRefusedAtOnce) {
    unsigned accepted = 7;
    int redraw = 7;
    // No set-top, then a set-top whose publisher has no listener.
    EXPECT_FALSE(DIRU_PromptForGuidance("x", &accepted, &redraw));
    EXPECT_EQ(0u, accepted);
    diruhostfake::InstalledSetTop installed(setTop);
    EXPECT_FALSE(DIRU_PromptForGuidance("x", &accepted, &redraw));
    EXPECT_EQ(0u, accepted);
    EXPECT_EQ(0, redraw);
}

TEST_F(DiruGuidance, AnAnswerAfterTheWaitIsDropped) {
    diruhostfake::InstalledSetTop installed(setTop);
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    listener.answerNow = false;
    DIRU_SetGuidanceWaitMsForTest(50);
    unsigned accepted = 7;
    int redraw = 7;
    EXPECT_FALSE(DIRU_PromptForGuidance("late", &accepted, &redraw));
    EXPECT_EQ(0u, accepted);
    ASSERT_NE(nullptr, listener.kept.load());
    // The UI answers after the host stopped waiting: dropped, and the handler goes with it (under
    // AddressSanitizer a freed handler would show here).
    listener.kept.load()->guidanceAccepted(true);
    // The next prompt is answered as usual.
    listener.answerNow = true;
    EXPECT_TRUE(DIRU_PromptForGuidance("next", &accepted, &redraw));
    EXPECT_EQ(1u, accepted);
}

TEST_F(DiruGuidance, WithTwoListenersTheFirstAnswerCountsAndTheSecondWritesNoFreedHandler) {
    diruhostfake::InstalledSetTop installed(setTop);
    Listener second;
    second.answerNow = false;
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    ASSERT_TRUE(setTop.publisher.registerListener(&second));
    listener.accept = false;
    unsigned accepted = 7;
    int redraw = 7;
    EXPECT_TRUE(DIRU_PromptForGuidance("two", &accepted, &redraw));
    EXPECT_EQ(0u, accepted);
    ASSERT_NE(nullptr, second.kept.load());
    // Under AddressSanitizer a handler freed at the first answer would show here.
    second.kept.load()->guidanceAccepted(true);
}

TEST_F(DiruGuidance, AnAnswerFromAnotherThreadWithinTheWait) {
    diruhostfake::InstalledSetTop installed(setTop);
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    listener.answerNow = false;
    std::thread answer([this] {
        testsupport::waitFor([this] { return listener.kept != nullptr; });
        listener.kept.load()->guidanceAccepted(true);
    });
    unsigned accepted = 0;
    int redraw = 7;
    EXPECT_TRUE(DIRU_PromptForGuidance("threads", &accepted, &redraw));
    EXPECT_EQ(1u, accepted);
    answer.join();
}

// The asker cancelled (its application ended) just as the listener answers: the answer and the
// asker's release of the handler race, and neither may use the handler after the other freed it
// (under AddressSanitizer a freed handler would show; without it the answer's wake-up could lock
// a freed semaphore and hang). Many rounds, each prompt on a thread of its own.
TEST_F(DiruGuidance, AnAnswerRacingTheCancelWritesNoFreedHandler) {
    diruhostfake::InstalledSetTop installed(setTop);
    ASSERT_TRUE(setTop.publisher.registerListener(&listener));
    listener.answerNow = false;
    for (int round = 0; round < 2000; ++round) {
        listener.kept.store(nullptr);
        DiruGuidanceCancel cancel;
        std::thread asker([&cancel] {
            unsigned accepted = 0;
            int redraw = 0;
            DIRU_PromptForGuidance("race", &accepted, &redraw, &cancel);
        });
        // Spun for rather than polled: the rounds stay short.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (listener.kept.load() == nullptr && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_NE(nullptr, listener.kept.load());
        std::atomic<bool> go{false};
        std::thread answer([this, &go] {
            while (!go.load()) {
            }
            listener.kept.load()->guidanceAccepted(true);
        });
        go.store(true);
        cancel.cancel();
        answer.join();
        asker.join();
    }
}

class PinClient : public StubMHEGClient {
public:
    bool isPinMechanismAvailable() const override { return state != 0; }
    bool isPinEnabled() const override { return state == 2; }
    bool areSubtitlesEnabled() const override { return subtitles; }
    bool isAudioDescriptionEnabled() const override { return description; }
    int state = 0;
    bool subtitles = false, description = false;
};

TEST(DiruPreferences, PinStatusAndPreferencesFollowTheClient) {
    EXPECT_EQ(-1, DIRU_GetPinStatus());
    EXPECT_EQ(0, DIRU_AreSubtitlesEnabled());
    EXPECT_EQ(0, DIRU_IsAudioDescriptionEnabled());
    PinClient client;
    DIRU_SetMhegClient(&client, nullptr);
    struct Case {
        int state;
        int status;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        client.state = c.state;
        EXPECT_EQ(c.status, DIRU_GetPinStatus()) << c.state;
    }
    client.subtitles = true;
    client.description = true;
    EXPECT_EQ(1, DIRU_AreSubtitlesEnabled());
    EXPECT_EQ(1, DIRU_IsAudioDescriptionEnabled());
    DIRU_SetMhegClient(nullptr, nullptr);
}

}  // namespace diruguidancetest
