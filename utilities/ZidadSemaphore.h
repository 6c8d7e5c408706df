// Owning wrapper of an operating-system counting semaphore.
#ifndef UTILITIES_ZIDADSEMAPHORE_H
#define UTILITIES_ZIDADSEMAPHORE_H

#include "utilities/os/zidad_os.h"

class ZidadSemaphore {
public:
    ZidadSemaphore() : m_handle(nullptr) {}
    ~ZidadSemaphore() { terminate(); }

    // Creates the semaphore holding initialCount units; true when created.
    bool initialise(unsigned initialCount);
    // Takes one unit, waiting without limit; false when there is no semaphore or the wait failed.
    bool wait();
    // Takes one unit, waiting at most timeoutMs; false on time-out or without a semaphore.
    bool waitTimeout(unsigned timeoutMs);
    // Gives one unit back and wakes one waiter; false when there is no semaphore.
    bool signal();
    // Destroys the semaphore; nobody may be waiting on it.
    void terminate();

    bool isInitialised() const { return m_handle != nullptr; }

private:
    ZidadSemaphore(const ZidadSemaphore&) = delete;
    ZidadSemaphore& operator=(const ZidadSemaphore&) = delete;

    ZIDAD_Semaphore m_handle;
};

#endif
