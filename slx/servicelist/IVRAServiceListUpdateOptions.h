// IVRAServiceListUpdateOptions: how a scan result is merged into the application's list, and the
// change records the merge appends: kind 0 added (removed handle -1), kind 1 removed (added
// handle -1).
#ifndef SLX_IVRASERVICELISTUPDATEOPTIONS_H
#define SLX_IVRASERVICELISTUPDATEOPTIONS_H

#include "utilities/TypedArray.h"

struct IVRAServiceListChange {
    enum : int { ADDED = 0, REMOVED = 1 };
    int kind;
    int removedHandle;
    int addedHandle;
};

QUOLT_DECLARE_ARRAY(ArrayOfIVRAServiceListChange, IVRAServiceListChange);

struct IVRAServiceListUpdateOptions {
    unsigned char removeMissing;         // remove services a rescanned channel no longer carries
    unsigned char refreshFound;          // replace each service found again by a fresh record at the end
    unsigned char addNew;                // append services found for the first time
    unsigned char removeUnscannedCable;  // remove (and report) cable services whose channel was not scanned
    unsigned char reportRemoved;         // report the services removeMissing removes
    ArrayOfIVRAServiceListChange* changes;  // where to append change records, or null
};

#endif
