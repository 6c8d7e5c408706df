// AnyTunerCache: per multiplex, the tuning parameters and signal figures found the last time it
// locked, so that a later tune starts from what worked. Shared by every tuner: each operation
// takes the cache's own lock.
#ifndef SLX_ANYTUNERCACHE_H
#define SLX_ANYTUNERCACHE_H

#include "porting/tuners/zaz_tuner.h"

class AnyTunerCacheVisitor;
class TransportStreamAddress;

class AnyTunerCache {
public:
    // The tuning parameters kept for the address; false when there are none.
    virtual bool lookup(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const = 0;
    // The signal figures kept for the address's stream; false when there are none.
    virtual bool lookup(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const = 0;
    virtual void insert(const TransportStreamAddress& address, const ZAZ_TuneToParams& tuning,
                        const ZAZ_SignalParams& signal) = 0;
    // Shows every valid entry to the visitor, in slot order, until it answers false; the
    // visitor's last answer (true when there was nothing to show).
    virtual bool accept(AnyTunerCacheVisitor& visitor) const = 0;
    // The number of valid entries.
    virtual int size() const = 0;
    virtual void clear() = 0;
    // The frequency-search step of a channel number accept() reported above 150; -1 for a
    // plan channel. A visitor may call it during accept().
    virtual int frequencyChannel(int number) const = 0;
    virtual void updateTunerCacheAnalogFrequency(const TransportStreamAddress& address) = 0;
    virtual int calculateWriteCount() const = 0;
    virtual ~AnyTunerCache() {}
};

#endif
