// AnyTunerCacheVisitor: is shown every valid entry of a tuner cache in turn (AnyTunerCache::
// accept), with the cache's lock held: it must not call back into the cache.
#ifndef SLX_ANYTUNERCACHEVISITOR_H
#define SLX_ANYTUNERCACHEVISITOR_H

#include "porting/tuners/zaz_tuner.h"

class AnyTunerCache;
class TransportStreamAddress;

class AnyTunerCacheVisitor {
public:
    // One entry: its address, tuning parameters and the signal of its high- and low-priority
    // streams. False stops the visit.
    virtual bool visitCacheEntry(const AnyTunerCache& cache, const TransportStreamAddress& address,
                                 const ZAZ_TuneToParams& tuning, const ZAZ_SignalParams& highPriority,
                                 const ZAZ_SignalParams& lowPriority) = 0;
    virtual ~AnyTunerCacheVisitor() {}
};

#endif
