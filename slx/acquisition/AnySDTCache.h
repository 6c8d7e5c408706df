// AnySDTCache: the SDT and BAT hub as the service supervisor holds it: SDT call-backs and the
// cached SDT of a multiplex.
#ifndef SLX_ANYSDTCACHE_H
#define SLX_ANYSDTCACHE_H

#include "slx/acquisition/AnySDTBATHub.h"
#include "slx/tables/SDT.h"

class AnySDTCache : public AnySDTBATHub {
public:
    // The cached SDT of the multiplex; null when none.
    virtual CountedPointerOfSDT getSDT(unsigned transportStreamId, unsigned originalNetworkId) const = 0;
};

#endif
