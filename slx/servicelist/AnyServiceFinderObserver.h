// AnyServiceFinderObserver: what a scan's service finder reports, on the finder's own thread:
// the services found on one multiplex, a multiplex without services, the end of the scan.
#ifndef SLX_ANYSERVICEFINDEROBSERVER_H
#define SLX_ANYSERVICEFINDEROBSERVER_H

#include "slx/servicelist/Service.h"

class TransportStreamAddress;
class UString;

class AnyServiceFinderObserver {
public:
    // The first argument is not used. The observer may give the passed services their handles,
    // so the caller's records carry them afterwards.
    virtual void foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                               const UString& networkName) = 0;
    virtual void foundNoServices(int, const TransportStreamAddress& address) = 0;
    virtual void findComplete() = 0;
    virtual ~AnyServiceFinderObserver() {}
};

#endif
