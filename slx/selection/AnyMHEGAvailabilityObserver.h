// AnyMHEGAvailabilityObserver: told by a tuner's service supervisor whether an MHEG data service
// is available on the service it presents (the control task, which publishes it). Called on the
// MHEG host's thread.
#ifndef SLX_ANYMHEGAVAILABILITYOBSERVER_H
#define SLX_ANYMHEGAVAILABILITYOBSERVER_H

class AnyMHEGAvailabilityObserver {
public:
    virtual void mhegAvailable(int tuner, bool available) = 0;
    virtual ~AnyMHEGAvailabilityObserver() {}
};

#endif
