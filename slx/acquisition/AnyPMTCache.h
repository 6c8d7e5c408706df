// AnyPMTCache: a PMT hub with its cache, as the service supervisor and its waiting selector hold
// it: registration for call-backs and look-ups of what the hub holds.
#ifndef SLX_ANYPMTCACHE_H
#define SLX_ANYPMTCACHE_H

#include "slx/acquisition/AnyPMTHub.h"
#include "slx/acquisition/PMTEntry.h"
#include "slx/core/TransportStreamAddress.h"

class AnyPMTCache : public AnyPMTHub {
public:
    // The current PMT of the programme on the multiplex being received; null when none.
    virtual CountedPointerOfPMT getPMT(unsigned programme) const = 0;
    // The cache entry of the programme on the multiplex at the address (state UNKNOWN when none).
    virtual void getPMT(const TransportStreamAddress& address, unsigned programme, PMTEntry& entry) const = 0;
    // Every cached entry of the multiplex at the address.
    virtual void getPMTs(const TransportStreamAddress& address, ArrayOfPMTEntry& entries) const = 0;
    // Calls the client's update with the programme's current PMT, when the hub has one.
    virtual bool updatePMTforService(PMTClient& client, unsigned programme) = 0;
};

#endif
