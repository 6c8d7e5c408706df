// Active: the base of an object that owns one named thread, whose body is the object's
// threadMain(). The SI hubs, the time keeper, the guide caches, the supervisors, the remote
// control and the other middleware active objects derive from it: tuner events, timer expiries,
// sections and client requests reach them as messages on their own queue, handled by that thread.
//
// Life: not running -> run() -> running (the thread ending by itself does not change that) ->
// waitForThreadTermination() -> not running -> restartTerminatedThread() -> running.
//
// A subclass whose threadMain() uses its own fields makes the thread end and waits for it
// (waitForThreadExit) in its own destructor. This base's destructor waits as well, so that a
// thread can never outlive the object it runs on.
#ifndef UTILITIES_ACTIVE_H
#define UTILITIES_ACTIVE_H

#include "utilities/QuoltString.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

class Active : public ZidadThreadTarget {
public:
    enum { DEFAULT_PRIORITY = 2 };

    Active() : m_running(false), m_stackSize(0), m_priority(DEFAULT_PRIORITY) {}
    virtual ~Active() { m_thread.waitForExit(); }

    // Records the stack size, priority index and name (copied) and starts the thread on
    // threadMain(); the running flag and the result are whether it started. A second call while
    // a thread is held does nothing and returns true.
    bool run(const char* name, ZIDAD_TaskPriority priority, int stackSize);
    // When running, returns once the thread has ended (true); otherwise false at once.
    bool waitForThreadExit();
    // Changes the running thread's priority; true on success.
    bool setPriority(ZIDAD_TaskPriority priority);
    // When running, waits for the thread's end, releases it and clears the running flag. Always
    // false.
    bool waitForThreadTermination();
    // Starts a new thread with the recorded name, stack size and priority after a termination;
    // true and running when it started. When it cannot start, or a thread is still held, the
    // running flag is returned unchanged.
    bool restartTerminatedThread();

    // The running flag.
    bool isRunning() const { return m_running; }
    // True once the thread's body has returned (false when none was started).
    bool hasThreadFinished() const { return m_thread.isStarted() && m_thread.hasFinished(); }
    const quolt::String& threadName() const { return m_name; }
    ZIDAD_TaskPriority priority() const { return m_priority; }
    int stackSize() const { return m_stackSize; }

private:
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;

    bool m_running;
    ZidadThread m_thread;
    int m_stackSize;
    quolt::String m_name;
    ZIDAD_TaskPriority m_priority;
};

#endif
