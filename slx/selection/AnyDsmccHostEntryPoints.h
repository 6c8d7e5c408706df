// AnyDsmccHostEntryPoints: the DSM-CC engine's host entry points as service selection and the
// scan jobs reach them. The engine, which lies above, installs itself at start-up
// (setDsmccHostEntryPoints); until then the calls do what the engine's absence implies.
#ifndef SLX_ANYDSMCCHOSTENTRYPOINTS_H
#define SLX_ANYDSMCCHOSTENTRYPOINTS_H

#include "slx/core/DIRU_ServiceSelectionParameters.h"

class AnyDsmccHostEntryPoints {
public:
    virtual void serviceChanging(int tuner, int serviceIndex, const DIRU_ServiceSelectionParameters* parameters) = 0;
    virtual int suspendFiltering(int tuner) = 0;
    virtual int resumeFiltering(int tuner) = 0;
    virtual ~AnyDsmccHostEntryPoints() {}
};

// Installs the entry points (null removes them). Called at start-up and shut-down only.
void setDsmccHostEntryPoints(AnyDsmccHostEntryPoints* entryPoints);

#endif
