// AnyReminderPublisher: the face of ReminderPublisher that clients receive: registration of an
// AnyReminderListener.
#ifndef IVRA_PUBLISHERS_ANYREMINDERPUBLISHER_H
#define IVRA_PUBLISHERS_ANYREMINDERPUBLISHER_H

class AnyReminderListener;

class AnyReminderPublisher {
public:
    virtual ~AnyReminderPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyReminderListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyReminderListener* listener) = 0;
};

#endif
