// AnyTerrestrialTunerCacheSerialiser: where the terrestrial tuner traits keep the tuner cache and
// the RF plan configuration across restarts. Both calls answer whether they succeeded; read()
// clears the cache before filling it.
#ifndef SLX_ANYTERRESTRIALTUNERCACHESERIALISER_H
#define SLX_ANYTERRESTRIALTUNERCACHESERIALISER_H

#include "slx/selection/TerrestrialTunerConfiguration.h"

class AnyTunerCache;

class AnyTerrestrialTunerCacheSerialiser {
public:
    virtual bool write(const AnyTunerCache& cache, const TerrestrialTunerConfiguration& configuration) = 0;
    virtual bool read(AnyTunerCache& cache, TerrestrialTunerConfiguration& configuration) = 0;
    virtual ~AnyTerrestrialTunerCacheSerialiser() {}
};

// Keeps nothing: every write and read fails, so the cache starts empty on each start.
class NullTerrestrialTunerCacheSerialiser : public AnyTerrestrialTunerCacheSerialiser {
public:
    bool write(const AnyTunerCache&, const TerrestrialTunerConfiguration&) override { return false; }
    bool read(AnyTunerCache&, TerrestrialTunerConfiguration&) override { return false; }
    static NullTerrestrialTunerCacheSerialiser& instance() {
        static NullTerrestrialTunerCacheSerialiser serialiser;
        return serialiser;
    }
};

#endif
