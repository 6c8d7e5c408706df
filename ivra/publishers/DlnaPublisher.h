// DlnaPublisher: dLNA events: requests of a remote controller to the local renderer, servers
// appearing and going, and the end of an asynchronous browse. The set-top root creates it; the
// DLNA glue raises it.
#ifndef IVRA_PUBLISHERS_DLNAPUBLISHER_H
#define IVRA_PUBLISHERS_DLNAPUBLISHER_H

#include "ivra/publishers/AnyDlnaPublisher.h"
#include "ivra/publishers/AnyDlnaListener.h"
#include "ivra/publishers/PublisherOf.h"

class DlnaPublisher : public PublisherOf<AnyDlnaPublisher, AnyDlnaListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void dmrRequest(const IVRADlnaDmrRequestPtr& request);
    void dlnaDeviceDetected();
    void dlnaDeviceRemoved();
    void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr& browse);
};

#endif
