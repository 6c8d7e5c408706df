// AnyRCTHub: a tuner's related content hub as start-up, the service supervisor (which names the
// RCT PID and the service) and the control task (whose client registers) see it.
#ifndef SLX_ANYRCTHUB_H
#define SLX_ANYRCTHUB_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyPidLocatorClient.h"
#include "slx/acquisition/RCTEntry.h"

class AnyChannelLookup;
class AnyRCTClient;

class AnyRCTHub : public AnyPidLocatorClient, public AnyDigitalTunerObserver {
public:
    ~AnyRCTHub() override {}
    // Keeps the service list's channel look-ups and starts the hub; false on failure.
    virtual bool initialise(const AnyChannelLookup& serviceList) = 0;
    virtual void registerForUpdates(AnyRCTClient& client) = 0;
    virtual void deregisterFromUpdates(AnyRCTClient& client) = 0;
    virtual void serviceIdUpdated(unsigned serviceId) = 0;
    // Clears the array and appends the complete tables of the service (and those that apply to
    // any service); true when any was appended.
    virtual bool getRCTs(unsigned serviceId, ArrayOfRCTEntry& entries) const = 0;
};

#endif
