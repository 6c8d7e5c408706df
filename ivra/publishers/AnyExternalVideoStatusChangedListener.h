// AnyExternalVideoStatusChangedListener: what a listener of ExternalVideoStatusChangedPublisher
// receives. A change of the external video input's status, raised by the external video status
// controller from the SCART status call-back.
#ifndef IVRA_PUBLISHERS_ANYEXTERNALVIDEOSTATUSCHANGEDLISTENER_H
#define IVRA_PUBLISHERS_ANYEXTERNALVIDEOSTATUSCHANGEDLISTENER_H

class AnyExternalVideoStatusChangedListener {
public:
    virtual ~AnyExternalVideoStatusChangedListener() {}
    virtual void externalVideoStatusChanged(bool active, unsigned int aspect) = 0;
};

#endif
