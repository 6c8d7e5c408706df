// NullTunerCache: the tuner cache of a network type that keeps none: empty, every look-up fails,
// inserts are dropped.
#ifndef SLX_NULLTUNERCACHE_H
#define SLX_NULLTUNERCACHE_H

#include "slx/selection/AnyTunerCache.h"

class NullTunerCache : public AnyTunerCache {
public:
    bool lookup(const TransportStreamAddress&, ZAZ_TuneToParams&) const override { return false; }
    bool lookup(const TransportStreamAddress&, ZAZ_SignalParams&) const override { return false; }
    void insert(const TransportStreamAddress&, const ZAZ_TuneToParams&, const ZAZ_SignalParams&) override {}
    bool accept(AnyTunerCacheVisitor&) const override { return true; }
    int size() const override { return 0; }
    void clear() override {}
    int frequencyChannel(int) const override { return 0; }
    void updateTunerCacheAnalogFrequency(const TransportStreamAddress&) override {}
    int calculateWriteCount() const override { return 0; }
};

#endif
