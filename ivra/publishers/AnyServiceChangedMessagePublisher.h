// AnyServiceChangedMessagePublisher: the face of ServiceChangedMessagePublisher that clients
// receive: registration of an AnyServiceChangedMessageListener.
#ifndef IVRA_PUBLISHERS_ANYSERVICECHANGEDMESSAGEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSERVICECHANGEDMESSAGEPUBLISHER_H


class AnyServiceChangedMessageListener;

class AnyServiceChangedMessagePublisher {
public:
    virtual ~AnyServiceChangedMessagePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyServiceChangedMessageListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyServiceChangedMessageListener* listener) = 0;
    virtual void serviceChanged(int tuner, int serviceHandle, bool flag) = 0;
};

#endif
