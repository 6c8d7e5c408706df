// AnyTunerCacheClient: is told when a tuner cache has changed (after the cache's lock has been
// released, so it may read the cache).
#ifndef SLX_ANYTUNERCACHECLIENT_H
#define SLX_ANYTUNERCACHECLIENT_H

class AnyTunerCache;

class AnyTunerCacheClient {
public:
    virtual void tunerCacheChanged(AnyTunerCache& cache) = 0;
    virtual ~AnyTunerCacheClient() {}
};

#endif
