// ServiceListEntry: one stored service with the three marks the list keeps beside it.
#ifndef SLX_SERVICELISTENTRY_H
#define SLX_SERVICELISTENTRY_H

#include "slx/servicelist/Service.h"
#include "utilities/TypedArray.h"

struct ServiceListEntry {
    Service service;
    // The service's channel was scanned again and the service was not among those found.
    bool notFoundInLastScan;
    // The service is not in the application's view of the list.
    bool uiDeleted;
    // A second mark stored with the UI deleted state.
    bool uiDeletedMark;
};

QUOLT_DECLARE_ARRAY(ArrayOfServiceListEntry, ServiceListEntry);

#endif
