// AnyExternalVideoEventsObserver: events of an external video input. Nothing in this receiver
// raises them; a video interface only records its observer.
#ifndef SLX_AV_ANYEXTERNALVIDEOEVENTSOBSERVER_H
#define SLX_AV_ANYEXTERNALVIDEOEVENTSOBSERVER_H

class AnyExternalVideoEventsObserver {
public:
    virtual void externalVideoLostEvent() = 0;
    virtual void externalVideoReadyEvent() = 0;
    virtual void externalVideoAttributeChangedEvent() = 0;
    virtual void externalVideoAutoAdjustCompletedEvent() = 0;
    virtual ~AnyExternalVideoEventsObserver() {}
};

#endif
