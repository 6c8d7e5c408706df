// The base of a component that owns one thread: the subclass's threadMain() is the thread's body
// and must return once terminateRequested() is true. Nothing runs until run().
//
// The name text is not copied and must outlive the task. A subclass whose threadMain() uses the
// subclass's own fields stops the thread in its own destructor (requestTerminateAndWait()), since
// by the time this base's destructor runs those fields are gone.
#ifndef UTILITIES_QUOLTTASK_H
#define UTILITIES_QUOLTTASK_H

#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>

class QuoltTask : public ZidadThreadTarget {
public:
    QuoltTask(const char* name, unsigned stackSize, ZIDAD_TaskPriority priority);
    // Asks the thread to end and waits until it has.
    virtual ~QuoltTask();

    // Starts the task's thread on threadMain() with the stored name, stack size and priority.
    // True when the thread runs: started now, or already by an earlier call (which is kept);
    // false when the thread could not be started (a later call may try again).
    bool run();
    // Asks threadMain() to return; any thread may call it.
    void requestTerminate() { m_terminateRequested.store(true); }
    // True once termination has been requested; threadMain() polls it.
    bool terminateRequested() const { return m_terminateRequested.load(); }
    // Requests termination and waits until threadMain() has returned.
    void requestTerminateAndWait();

    bool isStarted() const { return m_started; }
    const char* name() const { return m_name; }

private:
    QuoltTask(const QuoltTask&) = delete;
    QuoltTask& operator=(const QuoltTask&) = delete;

    const char* m_name;
    unsigned m_stackSize;
    ZIDAD_TaskPriority m_priority;
    ZidadThread m_thread;
    std::atomic<bool> m_terminateRequested;
    bool m_started;
};

#endif
