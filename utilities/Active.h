// Active: the base of an object that owns one named thread, whose body is the object's
// threadMain(). The SI hubs are active objects: tuner events, timer expiries, sections and client
// requests reach them as messages on their own queue, handled by that thread.
//
// A subclass whose threadMain() uses its own fields makes the thread end and waits for it
// (waitForThreadExit) in its own destructor; this base's destructor only waits.
#ifndef UTILITIES_ACTIVE_H
#define UTILITIES_ACTIVE_H

#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

class Active : public ZidadThreadTarget {
public:
    Active() {}
    virtual ~Active() { waitForThreadExit(); }

    // Starts the thread on threadMain() with the name (copied), priority index and stack size;
    // true when it runs. A second call while a thread runs does nothing and returns true.
    bool run(const char* name, ZIDAD_TaskPriority priority, int stackSize);
    // Returns once the thread has ended; at once when it was never started.
    void waitForThreadExit();
    bool isRunning() const { return m_thread.isStarted() && !m_thread.hasFinished(); }

private:
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;

    ZidadThread m_thread;
};

#endif
