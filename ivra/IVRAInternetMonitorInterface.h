// IVRAInternetMonitorInterface: what the UI asks of the internet monitor through the control
// facade (getInternetMonitorInterface): its current status, and a check of the connection now.
// The result of a check comes back as an internet status event (InternetMonitorEventsPublisher),
// not as a return value.
//
// The networking glue implements it over its internet monitor (with the monitor's further
// pass-through operations); the control task hands out none while the networking glue is not
// part of the build.
#ifndef IVRA_IVRAINTERNETMONITORINTERFACE_H
#define IVRA_IVRAINTERNETMONITORINTERFACE_H

#include "ivra/InternetParams.h"

class IVRAInternetMonitorInterface {
public:
    virtual ~IVRAInternetMonitorInterface() {}
    // Asks the monitor to check the connection at once, with a speed test when speedTest is set;
    // returns without waiting for the check.
    virtual void forceUpdate(bool speedTest) = 0;
    // Copies the status of the last check.
    virtual void getCurrentStatus(InternetParams& out) const = 0;
};

#endif
