// AnyIPTunerEventPublisher: the face of IPTunerEventPublisher: registration (a listener
// registered twice is kept twice) and the status report.
#ifndef IVRA_PUBLISHERS_ANYIPTUNEREVENTPUBLISHER_H
#define IVRA_PUBLISHERS_ANYIPTUNEREVENTPUBLISHER_H

class AnyIPTunerEventListener;
class IPTunerStatusMessage;

class AnyIPTunerEventPublisher {
public:
    // Appends the listener in any case; false when it was registered already.
    virtual bool registerListener(AnyIPTunerEventListener* listener) = 0;
    // Removes the first entry of the listener; false when there is none.
    virtual bool deregisterListener(AnyIPTunerEventListener* listener) = 0;
    // Gives the status message to every listener; neither copies nor deletes it.
    virtual void IPTunerStatusCallback(IPTunerStatusMessage* status) = 0;
    virtual ~AnyIPTunerEventPublisher() {}
};

#endif
