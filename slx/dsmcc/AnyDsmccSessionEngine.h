// AnyDsmccSessionEngine: what a session reaches of its engine: the main mutex, the module cache,
// the engine-wide walks, and the MHEG engine's entry points (forwarded to the host's MHEG calls).
#ifndef SLX_DSMCC_ANYDSMCCSESSIONENGINE_H
#define SLX_DSMCC_ANYDSMCCSESSIONENGINE_H

class CacheManager;
class DSMCC_Visitor;
class ZidadMutex;

class AnyDsmccSessionEngine {
public:
    virtual ZidadMutex& mainMutex() = 0;
    virtual CacheManager& cacheManager() = 0;
    virtual void visitCache(DSMCC_Visitor& visitor) = 0;
    virtual void setCarouselToTargetedMode() = 0;
    virtual bool usingDsmccForMhegFileSystem() const = 0;
    virtual bool mhegEnabled() const = 0;
    virtual bool targetSpecificModules() const = 0;
    virtual void mhegTerminateApplication(bool flag1, bool flag2) = 0;
    virtual void mhegNetworkBootInfo(int action) = 0;
    virtual void mhegSendBootAppAvailabilityMessage(const char* source, const char* path, int serviceIndex) = 0;
    virtual void mhegSendNotifyMhegAvailable(int value) = 0;
    virtual void mhegGotDataService(int serviceIndex) = 0;
    virtual void mhegNonDestructiveTuneOK() = 0;
    virtual ~AnyDsmccSessionEngine() {}
};

#endif
