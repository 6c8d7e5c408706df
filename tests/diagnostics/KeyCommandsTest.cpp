// The test console's key commands at the remote control's queue: keys by name, key strings with
// their pauses on the stopped StepClock, invalid strings, and the sequence "key_test_thread" plays
// until "KSTOP"; the thread ends when the key handler is taken back.
#include "diagnostics/KeyCommands.h"
#include "ivra/AnyZAZKeypressHandler.h"
#include "ivra/RemoteControl.h"
#include "porting/system/zaz_keys.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/ThreadsNamed.h"
#include "tests/support/WaitFor.h"
#include "utilities/StepClock.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

typedef std::pair<ZAZ_keypressId, ZIDAD_Time_t> KeyAt;

// What the remote control's thread hands on: the keys in the order the queue gave them.
class KeysTaken : public AnyZAZKeypressHandler {
public:
    bool handleKeypress(ZAZ_keypressId key) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_keys.push_back(key);
        return true;
    }
    std::vector<ZAZ_keypressId> keys() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_keys;
    }

private:
    std::mutex m_lock;
    std::vector<ZAZ_keypressId> m_keys;
};

// The key handler the commands are given: notes the StepClock's time of each key, then queues it
// at the remote control.
class TimedKeys : public AnyZAZKeypressHandler {
public:
    explicit TimedKeys(AnyZAZKeypressHandler& remote) : m_remote(remote) {}
    bool handleKeypress(ZAZ_keypressId key) override {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_keys.push_back(KeyAt(key, StepClock::instance().now()));
        }
        return m_remote.handleKeypress(key);
    }
    std::vector<KeyAt> keys() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_keys;
    }

private:
    AnyZAZKeypressHandler& m_remote;
    std::mutex m_lock;
    std::vector<KeyAt> m_keys;
};

// "key_test_thread" as the system shows it (cut at 15 characters).
unsigned keyThreadCount() { return testsupport::threadsNamed("key_test_threa"); }

// Runs a kind-2 console handler with the word.
void keyCommand(void (*handler)(void*), const char* word) {
    std::string text(word);
    ZIDAD_DebugStringIntParam param{&text[0], 0};
    handler(&param);
}

class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZIDAD_DebugEnable();
        zaz_keys_clear_callbacks();
        m_remote.reset(new RemoteControl(nullptr, &m_taken));
        ASSERT_TRUE(m_remote->initialise());
        m_timed.reset(new TimedKeys(*m_remote));
        setTesttoolKeyHandler(m_timed.get());
        m_start = StepClock::instance().now();
    }
    void TearDown() override {
        setTesttoolKeyHandler(nullptr);
        m_remote.reset();
        zaz_keys_clear_callbacks();
    }

    // Waits until the remote control has handed on count keys; those it handed on.
    std::vector<ZAZ_keypressId> taken(size_t count) {
        EXPECT_TRUE(testsupport::waitFor([&] { return m_taken.keys().size() >= count; })) << m_taken.keys().size();
        return m_taken.keys();
    }
    // The keys given to the remote control, with their times from the test's start.
    std::vector<KeyAt> timed() {
        std::vector<KeyAt> keys = m_timed->keys();
        for (KeyAt& key : keys) key.second -= m_start;
        return keys;
    }

    StoppedStepClock m_clock;
    KeysTaken m_taken;
    std::unique_ptr<RemoteControl> m_remote;
    std::unique_ptr<TimedKeys> m_timed;
    ZIDAD_Time_t m_start = 0;
};

TEST_F(KeyCommandsTest, KeysByNameAndKeyStringsRunOnce) {
    struct Case {
        const char* word;
        std::vector<ZAZ_keypressId> keys;
        const char* output;  // a line the command writes, or null
    } cases[] = {
        {"ok", {526}, nullptr},
        {"media_browser", {591}, nullptr},
        {"multimedia", {591}, nullptr},
        {"long_program_down", {714}, nullptr},
        {"tv/dvd", {604}, nullptr},
        {"*123", {513, 514, 515}, nullptr},
        {"*!+-<>BGRYbdulrefgimopstwx",
         {543, 547, 548, 563, 562, 532, 530, 529, 531, 558, 523, 522, 524, 525, 528, 555, 560, 556, 557, 526, 561, 554, 580, 559, 527},
         nullptr},
        {"*1c", {513}, "#*Not a valid key string '1c' sequence\n#*stopKeySequence\n"},
        {"OK", {}, "#*OK is not a valid key string. Use one of the following:\n"},
        {"", {}, "#*Missing key name (might need to be in quotes)\n\n"},
    };
    size_t total = 0;
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        keyCommand(keycommands::keyPressByName, c.word);
        std::string output = testing::internal::GetCapturedStdout();
        total += c.keys.size();
        std::vector<ZAZ_keypressId> all = taken(total);
        std::vector<ZAZ_keypressId> last(all.end() - static_cast<long>(c.keys.size()), all.end());
        EXPECT_EQ(c.keys, last) << c.word;
        if (c.output != nullptr) EXPECT_NE(std::string::npos, output.find(c.output)) << c.word << "\n" << output;
        EXPECT_EQ(std::string::npos, output.find("Sleep")) << c.word;
    }
    for (const KeyAt& key : timed()) EXPECT_EQ(0u, key.second) << "no pause without \",\" or \".\"";
}

TEST_F(KeyCommandsTest, AnUnknownNameListsTheTwoHundredAndThreeNames) {
    EXPECT_EQ(203u, keycommands::keyCount());
    testing::internal::CaptureStdout();
    keyCommand(keycommands::keyPressByName, "OK");
    std::string output = testing::internal::GetCapturedStdout();
    size_t at = output.find("#*OK is not a valid key string. Use one of the following:\n#*");
    ASSERT_NE(std::string::npos, at) << output;
    EXPECT_NE(std::string::npos, output.find("00 0\n01 1\n", at));
    EXPECT_NE(std::string::npos, output.find("14 ok\n", at));
    EXPECT_NE(std::string::npos, output.find("202 long_program_down\n", at));
    EXPECT_EQ(std::string::npos, output.find("203 ", at));
    EXPECT_TRUE(m_timed->keys().empty());
}

// "," waits 200 ms of the StepClock between the keys.
TEST_F(KeyCommandsTest, ACommaPausesTwoHundredMilliseconds) {
    // The console thread takes part in the clock (its first wait is on a signal), so that the
    // advance returns once it has run on.
    StepClock& clock = StepClock::instance();
    StepClock::Signal go;
    clock.threadStarting();
    std::thread console([&] {
        clock.wait(go);
        keyCommand(keycommands::keyPressByName, "*1,2");
        clock.threadEnding();
    });
    clock.give(go);
    m_clock.advance(200);
    console.join();
    EXPECT_EQ((std::vector<ZAZ_keypressId>{513, 514}), taken(2));
    EXPECT_EQ((std::vector<KeyAt>{{513, 0}, {514, 200}}), timed());
}

// "m.d.o" plays menu, down, ok with one-second pauses, again and again, until "KSTOP"; the round
// under way ends first.
TEST_F(KeyCommandsTest, ASequencePlaysWithPausesUntilStopped) {
    testing::internal::CaptureStdout();
    keyCommand(keycommands::setKeySequence, "m.d.o");
    m_clock.advance(0);  // the new thread has started and idles
    keycommands::playKeySequence(nullptr);
    // The remote control drops a key equal to the one at the head of its queue: each step waits
    // until the queue has handed on what the step gave it.
    auto step = [&] {
        m_clock.advance(1000);
        taken(m_timed->keys().size());
    };
    for (int i = 0; i < 3; ++i) step();
    keycommands::stopKeySequence(nullptr);
    for (int i = 0; i < 5; ++i) step();
    std::string output = testing::internal::GetCapturedStdout();
    const ZAZ_keypressId menu = 557, down = 523, ok = 526;
    std::vector<KeyAt> expected = {{menu, 1000}, {down, 2000}, {ok, 3000}, {menu, 3000}, {down, 4000}, {ok, 5000}};
    EXPECT_EQ(expected, timed());
    EXPECT_EQ((std::vector<ZAZ_keypressId>{menu, down, ok, menu, down, ok}), taken(6));
    EXPECT_NE(std::string::npos, output.find("#*setKeySequence\n#*setKeySequence : <m.d.o>\n")) << output;
    EXPECT_NE(std::string::npos, output.find("#*keyTestThread : start\n")) << output;
    EXPECT_NE(std::string::npos, output.find("#*Sleep 1000 ms\n")) << output;
    EXPECT_NE(std::string::npos, output.find("#*keyTestThread : Idle\n")) << output;
    EXPECT_EQ(1u, keyThreadCount());
    setTesttoolKeyHandler(nullptr);
    // The thread has returned; the system lists it until it is gone.
    EXPECT_TRUE(testsupport::waitFor([] { return keyThreadCount() == 0; })) << "the thread ends when the key handler is taken back";
}

TEST_F(KeyCommandsTest, AnEmptySequenceShowsTheOldOneAndPlaysNothing) {
    testing::internal::CaptureStdout();
    keyCommand(keycommands::setKeySequence, "");
    std::string first = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, first.find("#*setKeySequence\n#*Missing key name (might need to be in quotes)\n\n")) << first;
    EXPECT_EQ(0u, keyThreadCount()) << "no thread without a sequence";

    testing::internal::CaptureStdout();
    keycommands::playKeySequence(nullptr);  // before any sequence: nothing plays
    m_clock.advance(1000);
    EXPECT_EQ(0u, keyThreadCount());
    keycommands::stopKeySequence(nullptr);
    keyCommand(keycommands::setKeySequence, "12");
    m_clock.advance(0);  // the new thread has started and idles
    keyCommand(keycommands::setKeySequence, "");
    keycommands::playKeySequence(nullptr);
    for (int i = 0; i < 3; ++i) m_clock.advance(1000);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("#*setKeySequence : Current <12>\n#*setKeySequence : <>\n")) << output;
    EXPECT_TRUE(m_timed->keys().empty());
}

// An invalid string in the sequence stops it; the thread idles on.
TEST_F(KeyCommandsTest, AnInvalidSequenceStopsPlaying) {
    testing::internal::CaptureStdout();
    keyCommand(keycommands::setKeySequence, "1z");
    m_clock.advance(0);
    keycommands::playKeySequence(nullptr);
    for (int i = 0; i < 3; ++i) m_clock.advance(1000);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<KeyAt>{{513, 1000}}), timed());
    EXPECT_NE(std::string::npos, output.find("#*Not a valid key string '1z' sequence\n#*stopKeySequence\n")) << output;
    EXPECT_EQ(1u, keyThreadCount());
}

}  // namespace
