// AnyExternalVideoStatusChangedPublisher: the face of ExternalVideoStatusChangedPublisher that
// clients receive: registration of an AnyExternalVideoStatusChangedListener.
#ifndef IVRA_PUBLISHERS_ANYEXTERNALVIDEOSTATUSCHANGEDPUBLISHER_H
#define IVRA_PUBLISHERS_ANYEXTERNALVIDEOSTATUSCHANGEDPUBLISHER_H

class AnyExternalVideoStatusChangedListener;

class AnyExternalVideoStatusChangedPublisher {
public:
    virtual ~AnyExternalVideoStatusChangedPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyExternalVideoStatusChangedListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyExternalVideoStatusChangedListener* listener) = 0;
};

#endif
