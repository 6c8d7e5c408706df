// AnyServiceChangedMessageListener: what a listener of ServiceChangedMessagePublisher receives. A
// service tune that the MHEG host requested has been accepted. The control task registers its
// instance as the process-wide service-changed publisher.
#ifndef IVRA_PUBLISHERS_ANYSERVICECHANGEDMESSAGELISTENER_H
#define IVRA_PUBLISHERS_ANYSERVICECHANGEDMESSAGELISTENER_H

class AnyServiceChangedMessageListener {
public:
    virtual ~AnyServiceChangedMessageListener() {}
    virtual void serviceChanged(int tuner, int serviceHandle, bool flag) = 0;
};

#endif
