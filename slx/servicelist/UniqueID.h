// UniqueID and ExtendedUniqueID: what duplicate removal knows of the service at one position of
// the application's list: its DVB identity and, extended, its handle, whether it is numbered and
// whether it is marked for removal.
#ifndef SLX_UNIQUEID_H
#define SLX_UNIQUEID_H

#include "slx/core/TunerTypes.h"
#include "slx/servicelist/Service.h"

struct UniqueID {
    int serviceId;          // 0 when unknown
    int originalNetworkId;  // 0 when unknown
    int transportStreamId;  // -1 when unknown
    ServiceType serviceType;
    NetworkType networkType;
};

struct ExtendedUniqueID : UniqueID {
    int handle;
    bool numbered;  // the position has an RSN (0 or more)
    bool remove;
};

#endif
