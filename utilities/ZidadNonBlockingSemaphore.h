// A counting semaphore with a maximum, whose units are messages in a queue of that capacity: a
// wait can be given a time-out, and a signal beyond the maximum waits until a unit is taken.
#ifndef UTILITIES_ZIDADNONBLOCKINGSEMAPHORE_H
#define UTILITIES_ZIDADNONBLOCKINGSEMAPHORE_H

#include "utilities/ZidadMessageQueue.h"

class ZidadNonBlockingSemaphore {
public:
    ZidadNonBlockingSemaphore() : m_initialised(false) {}
    ~ZidadNonBlockingSemaphore() { terminate(); }

    // Creates the semaphore with at most maximum units, initialCount of them available; false
    // (and nothing made) when initialCount exceeds maximum or the queue cannot be created.
    bool initialise(unsigned maximum, unsigned initialCount);
    // Takes one unit within timeoutMs (-1 without limit, 0 no wait); true when one was taken.
    bool wait(int timeoutMs);
    // Gives one unit back, waiting without limit while all maximum units are available.
    bool signal();
    // Destroys the semaphore; nobody may wait on it any more.
    void terminate();

    bool isInitialised() const { return m_initialised; }

private:
    ZidadNonBlockingSemaphore(const ZidadNonBlockingSemaphore&) = delete;
    ZidadNonBlockingSemaphore& operator=(const ZidadNonBlockingSemaphore&) = delete;

    bool m_initialised;
    ZidadMessageQueue m_units;
};

#endif
