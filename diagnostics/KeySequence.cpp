#include "diagnostics/KeySequence.h"

#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"
#include "utilities/os/zidad_os.h"

namespace {

QuoltTracer s_tracer("slx/testtool", false);

const int THREAD_STACK = 16 * 1024;
const ZIDAD_TaskPriority THREAD_PRIORITY = 1;
const unsigned IDLE_PAUSE_MS = 1000;

void say(const char* text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s", text)); }

}  // namespace

KeySequence::KeySequence(bool (*runner)(const char* keys)) : m_runner(runner), m_playing(false), m_quit(false) {}

KeySequence::~KeySequence() { endThread(); }

std::string KeySequence::sequence() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sequence;
}

void KeySequence::setSequence(const std::string& keys) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_sequence = keys.substr(0, BUFFER_SIZE - 1);
}

bool KeySequence::startThread() {
    if (m_thread.isStarted()) return true;
    m_quit = false;
    StepClock& clock = StepClock::instance();
    clock.threadStarting();
    if (!m_thread.initialise(this, THREAD_STACK, THREAD_PRIORITY, "key_test_thread")) {
        clock.threadNotStarted();
        return false;
    }
    clock.give(m_started);
    return true;
}

void KeySequence::endThread() {
    if (!m_thread.isStarted()) return;
    m_playing = false;
    m_quit = true;
    // With the clock stopped the thread's pause ends only when the time moves: move it on until
    // the thread has seen the quit flag.
    StepClock& clock = StepClock::instance();
    while (!m_thread.hasFinished()) {
        if (!clock.isManual() || !clock.advance(IDLE_PAUSE_MS)) ZIDAD_Sleep(10);
    }
    m_thread.terminate();
}

void KeySequence::threadMain() {
    StepClock& clock = StepClock::instance();
    // The first wait on a signal makes the thread a participant of the clock: a stopped clock's
    // advance then returns once the thread waits again.
    clock.wait(m_started);
    say("keyTestThread : start\n");
    while (!m_quit) {
        std::string keys = sequence();
        if (m_playing && !keys.empty()) {
            if (!m_runner(keys.c_str())) m_playing = false;
            continue;
        }
        say("keyTestThread : Idle\n");
        clock.sleepUntil(clock.now() + IDLE_PAUSE_MS);
    }
    clock.threadEnding();
}
