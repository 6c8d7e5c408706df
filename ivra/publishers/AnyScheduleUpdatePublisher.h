// AnyScheduleUpdatePublisher: the face of ScheduleUpdatePublisher that clients receive:
// registration of an AnyScheduleUpdateListener.
#ifndef IVRA_PUBLISHERS_ANYSCHEDULEUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSCHEDULEUPDATEPUBLISHER_H

class AnyScheduleUpdateListener;

class AnyScheduleUpdatePublisher {
public:
    virtual ~AnyScheduleUpdatePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyScheduleUpdateListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyScheduleUpdateListener* listener) = 0;
};

#endif
