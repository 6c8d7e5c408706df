// MhegIcsCommandPoster: how the stream player and the key file handler hand the reports of the
// source and media player threads to the command thread (the engine's). A refused command is
// queued again every 50 ms until the thread takes one, but a report is dropped once the thread
// has ended (it would refuse for ever, and the reporting thread would never get back to the
// source or the media player, whose teardown waits for it) or once the poster is closed.
//
// A queued command runs only while the poster is open: close() waits for a running one and
// makes those still queued do nothing, so their owner may go while the command thread lives on.
#ifndef MHEG_HOST_MHEGICSCOMMANDPOSTER_H
#define MHEG_HOST_MHEGICSCOMMANDPOSTER_H

#include "utilities/AnyCommandThread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class MhegIcsCommandPoster {
public:
    enum { kRetryMs = 50 };

    // threadRunning tells whether the command thread still runs; without it the thread is taken
    // to run as long as the poster is open.
    explicit MhegIcsCommandPoster(AnyCommandThread& thread, std::function<bool()> threadRunning = {});
    ~MhegIcsCommandPoster() { close(); }

    // Queues work to run on the command thread; false when it was dropped.
    bool post(std::function<void()> work);
    void close();
    bool isOpen() const;

private:
    // The lock is held while a command runs and while the poster closes; whether it is open is
    // read without it, so posting never waits for a running command.
    struct Guard {
        std::recursive_mutex lock;
        std::atomic<bool> open{true};
    };

    AnyCommandThread& m_thread;
    std::function<bool()> m_threadRunning;
    std::shared_ptr<Guard> m_guard;
};

#endif
