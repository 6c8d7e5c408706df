// NetworkListEntry: the network name announced on one channel, keyed by its channel handle.
#ifndef SLX_NETWORKLISTENTRY_H
#define SLX_NETWORKLISTENTRY_H

#include "utilities/TypedArray.h"
#include "utilities/UString.h"

struct NetworkListEntry {
    int channelHandle;
    UString networkName;
};

QUOLT_DECLARE_ARRAY(ArrayOfNetworkListEntry, NetworkListEntry);

#endif
