// AnyRemoteKeyPressResultCallback: how a remote key press listener tells the publisher whether it
// handled a key. The listener calls keyPressHandled exactly once per key, inside its
// remoteKeyPress or later from any thread, and does not keep the call-back after answering.
#ifndef IVRA_PUBLISHERS_ANYREMOTEKEYPRESSRESULTCALLBACK_H
#define IVRA_PUBLISHERS_ANYREMOTEKEYPRESSRESULTCALLBACK_H

class AnyRemoteKeyPressResultCallback {
public:
    virtual void keyPressHandled(bool handled) = 0;

protected:
    // Not deleted through this face: the publisher owns the call-back.
    ~AnyRemoteKeyPressResultCallback() {}
};

#endif
