// AnyNITHub: registration with the NIT hub. A registered client first receives every cached
// NIT, then each new one.
#ifndef SLX_ANYNITHUB_H
#define SLX_ANYNITHUB_H

class NITClient;

class AnyNITHub {
public:
    virtual void registerForUpdates(NITClient& client) = 0;
    virtual void deregisterFromUpdates(NITClient& client) = 0;
    virtual ~AnyNITHub() {}
};

#endif
