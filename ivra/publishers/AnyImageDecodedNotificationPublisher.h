// AnyImageDecodedNotificationPublisher: the face of ImageDecodedNotificationPublisher that
// clients receive: registration of an AnyImageDecodedNotificationListener.
#ifndef IVRA_PUBLISHERS_ANYIMAGEDECODEDNOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_ANYIMAGEDECODEDNOTIFICATIONPUBLISHER_H

class AnyImageDecodedNotificationListener;

class AnyImageDecodedNotificationPublisher {
public:
    virtual ~AnyImageDecodedNotificationPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyImageDecodedNotificationListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyImageDecodedNotificationListener* listener) = 0;
};

#endif
