// PendingTuneRequest: one tune request, handed out once; afterwards nothing is pending.
#ifndef SLX_PENDINGTUNEREQUEST_H
#define SLX_PENDINGTUNEREQUEST_H

#include "slx/selection/AnyPendingTuneRequest.h"

class PendingTuneRequest : public AnyPendingTuneRequest {
public:
    PendingTuneRequest(const TransportStreamAddress& address, bool bypassCache) {
        m_request.address = address;
        m_request.bypassCache = bypassCache;
    }

    bool nextRequest(TuneRequest& request) override {
        if (!m_request.address.isValid()) return false;
        request = m_request;
        m_request.address = TransportStreamAddress();
        return true;
    }

private:
    TuneRequest m_request;
};

#endif
