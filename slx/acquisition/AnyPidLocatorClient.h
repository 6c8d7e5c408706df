// AnyPidLocatorClient: an SI reader whose table a satellite platform may announce on a PID of its
// own. The locator asks which linkage type announces the reader's table, hands it the PID found
// under it, and switches the platform's mode on and off; with the mode off every reader returns
// to its standard PID.
#ifndef SLX_ANYPIDLOCATORCLIENT_H
#define SLX_ANYPIDLOCATORCLIENT_H

#include "slx/core/LinkageType.h"

class AnyPidLocatorClient {
public:
    // Whether the reader follows PIDs announced under this linkage type (only in the mode).
    virtual bool hasLinkageType(freesat::LinkageType type) const = 0;
    virtual void pidUpdated(unsigned pid, freesat::LinkageType type) = 0;
    virtual void setFreeSatelliteModeEnabled(bool enabled) = 0;
    virtual ~AnyPidLocatorClient() {}
};

#endif
