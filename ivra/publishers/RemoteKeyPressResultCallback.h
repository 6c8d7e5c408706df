// RemoteKeyPressResultCallback: the answer of the remote key press listeners to one key. The
// publisher waits on it; a listener answers through keyPressHandled, on any thread.
//
// A listener that answers only after the publisher has given up on it (see
// RemoteKeyPressPublisher) must still find the object alive. So the publisher makes the
// call-back with new and, when it gives up, hands it over to the late answer (abandon): the
// answer then frees it. A listener that never answers at all keeps it for good; that breaks the
// listener contract and costs one small object, which is safer than a call into freed memory.
#ifndef IVRA_PUBLISHERS_REMOTEKEYPRESSRESULTCALLBACK_H
#define IVRA_PUBLISHERS_REMOTEKEYPRESSRESULTCALLBACK_H

#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"

class RemoteKeyPressResultCallback : public AnyRemoteKeyPressResultCallback {
public:
    RemoteKeyPressResultCallback() : m_handled(false), m_answered(false), m_abandoned(false) {}
    virtual ~RemoteKeyPressResultCallback() {}

    // Creates the semaphore (count 0) and the lock; false when either cannot be made.
    bool initialise();
    // Stores the answer and signals the semaphore once; frees the object when the publisher has
    // abandoned it.
    void keyPressHandled(bool handled) override;
    // Waits for an answer without a time-out and returns it.
    bool wait();
    // Waits at most timeoutMs (0: without limit): true with the answer in handled, or false when
    // none came in time; the object is then abandoned to the late answer and must not be used
    // any more. When the answer comes while giving up, it is taken instead.
    bool waitFor(unsigned timeoutMs, bool& handled);

private:
    RemoteKeyPressResultCallback(const RemoteKeyPressResultCallback&) = delete;
    RemoteKeyPressResultCallback& operator=(const RemoteKeyPressResultCallback&) = delete;

    ZidadMutex m_lock;  // guards the three flags below
    ZidadSemaphore m_semaphore;
    bool m_handled;
    bool m_answered;   // an answer was signalled and not yet taken
    bool m_abandoned;  // the publisher gave up: the answer frees the object
};

#endif
