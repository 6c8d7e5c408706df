// AnyTuningUpdatePublisher: the face of TuningUpdatePublisher that clients receive: registration
// of an AnyTuningUpdateListener.
#ifndef IVRA_PUBLISHERS_ANYTUNINGUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYTUNINGUPDATEPUBLISHER_H

class AnyTuningUpdateListener;

class AnyTuningUpdatePublisher {
public:
    virtual ~AnyTuningUpdatePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyTuningUpdateListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyTuningUpdateListener* listener) = 0;
};

#endif
