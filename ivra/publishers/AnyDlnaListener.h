// AnyDlnaListener: what a listener of DlnaPublisher receives. DLNA events: requests of a remote
// controller to the local renderer, servers appearing and going, and the end of an asynchronous
// browse. The set-top root creates it; the DLNA glue raises it.
#ifndef IVRA_PUBLISHERS_ANYDLNALISTENER_H
#define IVRA_PUBLISHERS_ANYDLNALISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyDlnaListener {
public:
    virtual ~AnyDlnaListener() {}
    virtual void dmrRequest(const IVRADlnaDmrRequestPtr& request) = 0;
    virtual void dlnaDeviceDetected() = 0;
    virtual void dlnaDeviceRemoved() = 0;
    virtual void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr& browse) = 0;
};

#endif
