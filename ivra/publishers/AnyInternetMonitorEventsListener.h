// AnyInternetMonitorEventsListener: what a listener of InternetMonitorEventsPublisher receives:
// the internet monitor's report whenever it changes (and the last one when it registers).
#ifndef IVRA_PUBLISHERS_ANYINTERNETMONITOREVENTSLISTENER_H
#define IVRA_PUBLISHERS_ANYINTERNETMONITOREVENTSLISTENER_H

struct InternetParams;

class AnyInternetMonitorEventsListener {
public:
    virtual ~AnyInternetMonitorEventsListener() {}
    virtual void internetStatusUpdatedEvent(const InternetParams& params) = 0;
};

#endif
