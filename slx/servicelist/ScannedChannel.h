// ScannedChannel: one channel of the last scan as the application's list records it: its address
// and the handles of the services found on it (a handle the merge has taken becomes -1).
#ifndef SLX_SCANNEDCHANNEL_H
#define SLX_SCANNEDCHANNEL_H

#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"

struct ScannedChannel {
    TransportStreamAddress address;
    ArrayOfInt handles;
};

QUOLT_DECLARE_ARRAY(ArrayOfScannedChannel, ScannedChannel);

#endif
