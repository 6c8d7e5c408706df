// AnyUpdateMonitorPublisher: the face of UpdateMonitorPublisher that clients receive:
// registration of an AnyUpdateMonitorListener.
#ifndef IVRA_PUBLISHERS_ANYUPDATEMONITORPUBLISHER_H
#define IVRA_PUBLISHERS_ANYUPDATEMONITORPUBLISHER_H

class AnyUpdateMonitorListener;

class AnyUpdateMonitorPublisher {
public:
    virtual ~AnyUpdateMonitorPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyUpdateMonitorListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyUpdateMonitorListener* listener) = 0;
};

#endif
