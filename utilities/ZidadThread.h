// Owning wrapper of one operating-system thread. The thread is started by initialise() and waited
// for by terminate(); destroying the wrapper waits until the thread's entry function has returned,
// so a thread must never destroy the ZidadThread that runs it.
#ifndef UTILITIES_ZIDADTHREAD_H
#define UTILITIES_ZIDADTHREAD_H

#include "utilities/ZidadThreadTarget.h"
#include "utilities/os/zidad_os.h"

class ZidadThread {
public:
    ZidadThread() : m_handle(nullptr) {}
    ~ZidadThread() { terminate(); }

    // Starts a thread on entry(arg); true when it started. Call once per thread: a second call
    // while a thread is held replaces the handle without releasing the first one.
    bool initialise(void (*entry)(void*), void* arg, int stackSize, ZIDAD_TaskPriority priority,
                    const char* name);
    // Starts a thread that runs target->threadMain(); true when it started.
    bool initialise(ZidadThreadTarget* target, int stackSize, ZIDAD_TaskPriority priority,
                    const char* name);
    // Changes the thread's priority; 0 on success, -1 on failure.
    int setPriority(ZIDAD_TaskPriority priority);
    // Returns once the thread's entry function has returned (at once when there is no thread).
    void waitForExit();
    // Waits for the thread's end and releases it; the wrapper can then start another thread.
    void terminate();

    bool isStarted() const { return m_handle != nullptr; }
    // True once the thread's entry function has returned.
    bool hasFinished() const { return ZIDAD_ThreadHasFinished(m_handle) != 0; }

private:
    ZidadThread(const ZidadThread&) = delete;
    ZidadThread& operator=(const ZidadThread&) = delete;

    ZIDAD_Thread m_handle;
};

#endif
