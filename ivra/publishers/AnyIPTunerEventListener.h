// AnyIPTunerEventListener: what a listener of IPTunerEventPublisher receives: each status of the
// IP tuner, as a status message that the listener neither keeps nor deletes.
#ifndef IVRA_PUBLISHERS_ANYIPTUNEREVENTLISTENER_H
#define IVRA_PUBLISHERS_ANYIPTUNEREVENTLISTENER_H

class IPTunerStatusMessage;

class AnyIPTunerEventListener {
public:
    virtual ~AnyIPTunerEventListener() {}
    virtual void IPTunerStatusCallback(IPTunerStatusMessage* status) = 0;
};

#endif
