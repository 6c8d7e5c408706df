// AnyRemoteKeyPressListener: what a listener of RemoteKeyPressPublisher receives: one key of the
// remote control and the call-back through which it answers whether it handled the key.
#ifndef IVRA_PUBLISHERS_ANYREMOTEKEYPRESSLISTENER_H
#define IVRA_PUBLISHERS_ANYREMOTEKEYPRESSLISTENER_H

#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "porting/system/zaz_keys.h"

class AnyRemoteKeyPressListener {
public:
    virtual ~AnyRemoteKeyPressListener() {}
    // Runs under the publisher's mutex: it must not register or deregister with the publisher.
    virtual void remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& callback) = 0;
};

#endif
