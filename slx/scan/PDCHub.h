// PDCHub and PDCClient: the teletext programme-delivery-control seam of a scan. A hub, where one
// exists, watches the tuner and tells its clients when a multiplex announces a channel
// installation table (ACI); this receiver builds none, so a scan is handed a null hub and only
// the client's face is used.
#ifndef SLX_SCAN_PDCHUB_H
#define SLX_SCAN_PDCHUB_H

#include "slx/acquisition/AnyTunerObserver.h"

class TransportStreamAddress;

class PDCHub : public AnyTunerObserver {
public:
    ~PDCHub() override {}
};

class PDCClient {
public:
    // A channel installation table was found on the multiplex of the address.
    virtual void foundAci(const TransportStreamAddress& address) = 0;
    virtual ~PDCClient() {}
};

#endif
