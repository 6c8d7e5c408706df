// BATClient: told by the SDT and BAT hub of every BAT that is complete and new (update) and of a
// cached BAT confirmed after a forced validation (valid); on the hub's thread, lock held.
#ifndef SLX_BATCLIENT_H
#define SLX_BATCLIENT_H

#include "slx/tables/BAT.h"

class BATClient {
public:
    virtual void update(const CountedPointerOfBAT& bat) = 0;
    virtual void valid(const CountedPointerOfBAT& bat) {}
    virtual ~BATClient() {}
};

#endif
