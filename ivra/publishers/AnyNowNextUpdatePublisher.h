// AnyNowNextUpdatePublisher: the face of NowNextUpdatePublisher that clients receive:
// registration of an AnyNowNextUpdateListener.
#ifndef IVRA_PUBLISHERS_ANYNOWNEXTUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYNOWNEXTUPDATEPUBLISHER_H

class AnyNowNextUpdateListener;

class AnyNowNextUpdatePublisher {
public:
    virtual ~AnyNowNextUpdatePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyNowNextUpdateListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyNowNextUpdateListener* listener) = 0;
};

#endif
