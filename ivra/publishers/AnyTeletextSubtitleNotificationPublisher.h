// AnyTeletextSubtitleNotificationPublisher: the face of TeletextSubtitleNotificationPublisher
// that clients receive: registration of an AnyTeletextSubtitleNotificationListener.
#ifndef IVRA_PUBLISHERS_ANYTELETEXTSUBTITLENOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_ANYTELETEXTSUBTITLENOTIFICATIONPUBLISHER_H

class AnyTeletextSubtitleNotificationListener;

class AnyTeletextSubtitleNotificationPublisher {
public:
    virtual ~AnyTeletextSubtitleNotificationPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyTeletextSubtitleNotificationListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyTeletextSubtitleNotificationListener* listener) = 0;
};

#endif
