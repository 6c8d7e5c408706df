// AnyRemovableDeviceStatePublisher: the face of RemovableDeviceStatePublisher that clients
// receive: registration of an AnyRemovableDeviceStateListener.
#ifndef IVRA_PUBLISHERS_ANYREMOVABLEDEVICESTATEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYREMOVABLEDEVICESTATEPUBLISHER_H

class AnyRemovableDeviceStateListener;

class AnyRemovableDeviceStatePublisher {
public:
    virtual ~AnyRemovableDeviceStatePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyRemovableDeviceStateListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyRemovableDeviceStateListener* listener) = 0;
};

#endif
