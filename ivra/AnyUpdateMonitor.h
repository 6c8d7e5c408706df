// AnyUpdateMonitor: the over-air software update monitor as the control task drives it. It
// watches the update signalling of a tuner in the background, runs an over-air download search
// when asked, and reports on its own thread by posting UpdateFinderMessage (9) and the
// announcement message (15) to the control task's queue. The control task calls it only on its
// own thread, under the task mutex.
//
// The monitor belongs to the software update subsystem; a build without it hands the task none,
// and the task then starts no search (see IVRAControlTask's update control).
#ifndef IVRA_ANYUPDATEMONITOR_H
#define IVRA_ANYUPDATEMONITOR_H

#include "slx/core/CountryIF.h"

class AnyTuner;
class NITHub;
class ServiceList;

class AnyUpdateMonitor {
public:
    // Background watch of the tuner's update signalling.
    virtual void startMonitoring(AnyTuner& tuner, unsigned mode) = 0;
    // A download search on the tuner; false when it cannot begin.
    virtual bool startOadScan(const ServiceList& list, AnyTuner& tuner, unsigned tunerIndex, NITHub& nitHub,
                              CountryCode country, unsigned pid, unsigned long options) = 0;
    virtual void stopOadScan() = 0;
    virtual bool isOadScanInProgress() const = 0;
    virtual ~AnyUpdateMonitor() {}
};

#endif
