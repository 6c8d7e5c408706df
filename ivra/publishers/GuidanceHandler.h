// GuidanceHandler: what the MHEG host waits on while the viewer answers a guidance prompt (least
// form until the MHEG host lands). guidanceAccepted stores the answer and releases the waiter.
#ifndef IVRA_PUBLISHERS_GUIDANCEHANDLER_H
#define IVRA_PUBLISHERS_GUIDANCEHANDLER_H

#include "utilities/ZidadSemaphore.h"

class GuidanceHandler {
public:
    GuidanceHandler() : m_accepted(false) {}
    virtual ~GuidanceHandler() {}
    // Creates the semaphore; false when it cannot be made.
    bool initialise() { return m_semaphore.initialise(0); }
    // Stores the answer and signals the waiter; nothing without a semaphore.
    virtual void guidanceAccepted(bool accepted);
    // Waits for the answer without a time-out and returns it.
    bool waitForResponse();

private:
    ZidadSemaphore m_semaphore;
    bool m_accepted;
};

#endif
