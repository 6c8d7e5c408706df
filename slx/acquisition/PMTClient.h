// PMTClient: what a PMT hub calls on its clients, on the hub's thread with the hub's lock held (a
// client must not call back into the hub's locking operations from here; it passes the news on
// to its own thread as a message).
#ifndef SLX_PMTCLIENT_H
#define SLX_PMTCLIENT_H

#include "slx/tables/PMT.h"
#include "slx/core/TransportStreamAddress.h"

class PMTClient {
public:
    // A new or changed PMT of the multiplex at the address; numPmtsInPat programmes are listed.
    virtual void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) = 0;
    // The programme has left the PAT.
    virtual void remove(const TransportStreamAddress& address, unsigned programme) = 0;
    // The programme's PMT did not arrive in time.
    virtual void missing(const TransportStreamAddress& address, unsigned programme) {}
    // The programme's PMT arrived again unchanged after the cache was questioned.
    virtual void valid(const TransportStreamAddress& address, unsigned programme) {}
    virtual ~PMTClient() {}
};

#endif
