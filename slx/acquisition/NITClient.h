// NITClient: told by the NIT hub of every NIT that is complete and new (update, fresh false for
// one acquired before the hub's last restart) and of a cached NIT confirmed after a forced
// validation (valid). Called on the hub's thread with the hub's lock held: a client posts the
// table on to its own thread (NITUpdateMessage) and calls nothing of the hub.
#ifndef SLX_NITCLIENT_H
#define SLX_NITCLIENT_H

#include "slx/tables/NIT.h"

class NITClient {
public:
    virtual void update(const CountedPointerOfNIT& nit, bool fresh) = 0;
    virtual void valid(const CountedPointerOfNIT& nit) {}
    virtual ~NITClient() {}
};

#endif
