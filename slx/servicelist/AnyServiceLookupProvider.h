// AnyServiceLookupProvider: the DVB identifiers of a service by its handle, for modules that
// need nothing else of the service list.
#ifndef SLX_ANYSERVICELOOKUPPROVIDER_H
#define SLX_ANYSERVICELOOKUPPROVIDER_H

#include "slx/core/DIRU_DVBService.h"

class AnyServiceLookupProvider {
public:
    // Fills network id, original network id, transport stream id and service id; false (nothing
    // written) when the handle names no service.
    virtual bool lookupServiceInformation(int handle, DIRU_DVBService& out) const = 0;
    virtual ~AnyServiceLookupProvider() {}
};

#endif
