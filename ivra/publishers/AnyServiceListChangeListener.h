// AnyServiceListChangeListener: what a listener of ServiceListChangePublisher receives. A change
// of the service list. The control task attaches it to its service list observer store; each
// observer call goes straight to the listeners on the reporting thread.
#ifndef IVRA_PUBLISHERS_ANYSERVICELISTCHANGELISTENER_H
#define IVRA_PUBLISHERS_ANYSERVICELISTCHANGELISTENER_H

class AnyServiceListChangeListener {
public:
    virtual ~AnyServiceListChangeListener() {}
    virtual void serviceListChanged() = 0;
};

#endif
