// AnyRemoteKeyPressPublisher: the face of RemoteKeyPressPublisher that clients receive:
// registration of an AnyRemoteKeyPressListener.
#ifndef IVRA_PUBLISHERS_ANYREMOTEKEYPRESSPUBLISHER_H
#define IVRA_PUBLISHERS_ANYREMOTEKEYPRESSPUBLISHER_H

class AnyRemoteKeyPressListener;

class AnyRemoteKeyPressPublisher {
public:
    virtual ~AnyRemoteKeyPressPublisher() {}
    // Appends the listener; false, list unchanged, when it is registered already.
    virtual bool registerListener(AnyRemoteKeyPressListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyRemoteKeyPressListener* listener) = 0;
};

#endif
