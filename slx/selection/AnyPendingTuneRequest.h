// AnyPendingTuneRequest: where a tuner controller takes the tune requests it is to serve, one at
// a time, until none is pending. Taking a request consumes it.
#ifndef SLX_ANYPENDINGTUNEREQUEST_H
#define SLX_ANYPENDINGTUNEREQUEST_H

#include "slx/core/TransportStreamAddress.h"

class AnyPendingTuneRequest {
public:
    struct TuneRequest {
        TransportStreamAddress address;
        bool bypassCache = false;
    };

    // True, with the request, when one is pending; false when none is.
    virtual bool nextRequest(TuneRequest& request) = 0;
    virtual ~AnyPendingTuneRequest() {}
};

#endif
