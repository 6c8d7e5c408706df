// AnyRCTClient: told by an RCT hub of each new complete related content table (update, with its
// version), of the service whose table is wanted, of the original network id of the multiplex
// (or that it is not known) and of a cached table confirmed after a forced validation. Called
// with the hub's lock held: a client calls nothing of the hub.
#ifndef SLX_ANYRCTCLIENT_H
#define SLX_ANYRCTCLIENT_H

#include "slx/tables/RCT.h"

class AnyRCTClient {
public:
    virtual void update(const CountedPointerOfRCT& rct, unsigned version) = 0;
    virtual void updateServiceId(unsigned serviceId) = 0;
    virtual void updateOnid(unsigned originalNetworkId) = 0;
    virtual void updateBadOnid() = 0;
    virtual void valid(const CountedPointerOfRCT& rct) {}
    virtual ~AnyRCTClient() {}
};

#endif
