// AnyDsmccMhegHost: the MHEG engine's entry points the DSM-CC engine posts to (the host's MHEG_
// calls). Called on the engine thread or the caller's thread of a service change; must not call
// back into the DSM-CC engine.
#ifndef SLX_DSMCC_ANYDSMCCMHEGHOST_H
#define SLX_DSMCC_ANYDSMCCMHEGHOST_H

class AnyDsmccMhegHost {
public:
    virtual bool mhegEnabled() const = 0;
    virtual void terminateApplication(bool flag1, bool flag2) = 0;
    virtual void networkBootInfo(int action) = 0;
    // The boot application at path (source "~" for the broadcast, "CI:" for a CI application).
    virtual void bootApplicationAvailable(const char* source, const char* path, int serviceIndex) = 0;
    virtual void notifyMhegAvailable(int value) = 0;
    virtual void gotDataService(int serviceIndex) = 0;
    virtual void nonDestructiveTuneOK() = 0;
    virtual ~AnyDsmccMhegHost() {}
};

#endif
