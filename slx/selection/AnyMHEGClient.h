// AnyMHEGClient: the MHEG host's resource client as the service supervisor tells it what
// happens to the selection. Each call sets or clears one of the client's flags and lets it decide
// again whether the MHEG engine may run.
#ifndef SLX_ANYMHEGCLIENT_H
#define SLX_ANYMHEGCLIENT_H

class AnyMHEGClient {
public:
    virtual void requestResources() = 0;
    virtual void releaseResources() = 0;
    virtual void enabledByServiceSupervisor() = 0;
    virtual void disabledByServiceSupervisor() = 0;
    // MHEG is enabled by the user interface.
    virtual bool isMhegEnabled() const = 0;
    virtual ~AnyMHEGClient() {}
};

#endif
