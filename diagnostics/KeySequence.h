// KeySequence: the test console's key sequence and its player, the thread "key_test_thread",
// which plays the sequence (a key string, see KeyCommands.h) over and over while playing is on and
// idles in one-second pauses otherwise. The sequence can change while it plays: the thread plays
// a copy taken under the lock, so a change takes effect at the next round.
//
// The pauses count on the StepClock: with the clock stopped a test moves the sequence on by
// advancing it, and the thread (a participant of the clock) has done what the time let it do when
// the advance returns.
#ifndef DIAGNOSTICS_KEYSEQUENCE_H
#define DIAGNOSTICS_KEYSEQUENCE_H

#include "utilities/StepClock.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <mutex>
#include <string>

class KeySequence : public ZidadThreadTarget {
public:
    enum { BUFFER_SIZE = 1024 };

    // runner: plays one key string once (false when the string is invalid: the player then stops).
    explicit KeySequence(bool (*runner)(const char* keys));
    // Ends the thread.
    ~KeySequence();

    // The current sequence.
    std::string sequence() const;
    // Replaces the sequence (cut to BUFFER_SIZE - 1 characters).
    void setSequence(const std::string& keys);
    void setPlaying(bool playing) { m_playing = playing; }
    bool playing() const { return m_playing; }

    // Starts the thread when it does not exist; false when it cannot be created.
    bool startThread();
    bool threadExists() const { return m_thread.isStarted(); }
    // Stops playing, asks the thread to quit and waits for its end (within one pause of the clock).
    void endThread();

    void threadMain() override;

private:
    KeySequence(const KeySequence&) = delete;
    KeySequence& operator=(const KeySequence&) = delete;

    bool (*const m_runner)(const char* keys);
    mutable std::mutex m_lock;  // guards m_sequence
    std::string m_sequence;
    std::atomic<bool> m_playing;
    std::atomic<bool> m_quit;
    // Given once the thread exists; the thread's first wait.
    StepClock::Signal m_started;
    ZidadThread m_thread;
};

#endif
