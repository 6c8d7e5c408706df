// The AIT hub as its users see it: clients register for the current service's AIT and may ask
// for it again.
#ifndef AIT_HUB_ANYAITHUB_H
#define AIT_HUB_ANYAITHUB_H

class AnyAitClient;

class AnyAitHub {
public:
    virtual ~AnyAitHub() {}
    virtual bool initialise() = 0;
    // False when the client is listed already; a new client is told the current state at once.
    virtual bool registerForUpdates(AnyAitClient& client) = 0;
    virtual bool deregisterFromUpdates(AnyAitClient& client) = 0;
    // False when the client is not listed.
    virtual bool requestAitUpdate(AnyAitClient& client) = 0;
};

#endif
