// SDTClient: told by the SDT and BAT hub of every SDT that is complete and new (update, fresh
// false for one acquired before the hub's last restart) and of a cached SDT confirmed after a
// forced validation (valid). Called on the hub's thread with the hub's lock held: a client posts
// the table on to its own thread (SDTUpdateMessage) and calls nothing of the hub.
#ifndef SLX_SDTCLIENT_H
#define SLX_SDTCLIENT_H

#include "slx/tables/SDT.h"

class SDTClient {
public:
    virtual void update(const CountedPointerOfSDT& sdt, bool fresh) = 0;
    virtual void valid(const CountedPointerOfSDT& sdt) {}
    virtual ~SDTClient() {}
};

#endif
