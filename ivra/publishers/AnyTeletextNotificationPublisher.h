// AnyTeletextNotificationPublisher: the face of TeletextNotificationPublisher that clients
// receive: registration of an AnyTeletextNotificationListener.
#ifndef IVRA_PUBLISHERS_ANYTELETEXTNOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_ANYTELETEXTNOTIFICATIONPUBLISHER_H

class AnyTeletextNotificationListener;

class AnyTeletextNotificationPublisher {
public:
    virtual ~AnyTeletextNotificationPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyTeletextNotificationListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyTeletextNotificationListener* listener) = 0;
};

#endif
