// MhegHostCalls: the calls service selection makes into the MHEG host and the DSM-CC engine. The
// service change and filtering calls go to the DSM-CC engine's entry points once start-up has
// installed them (AnyDsmccHostEntryPoints); before that the service change is not passed
// anywhere, suspending filtering succeeds and resuming does nothing. The observer registration
// keeps its single holder.
#ifndef SLX_MHEGHOSTCALLS_H
#define SLX_MHEGHOSTCALLS_H

#include "slx/core/DIRU_ServiceSelectionParameters.h"

class DIRU_MHEGServiceObserver;

// The tuner's service changes to the handle (0: none), with the MHEG engine's selection words
// when the request carried them.
void DIRU_ServiceChanging(int tuner, int handle, const DIRU_ServiceSelectionParameters* parameters);
// Restarts the running MHEG application.
void DIRU_ApplicationRestart();
bool DIRU_SuspendFiltering(int tuner);
void DIRU_ResumeFiltering(int tuner);
// The observer becomes the single MHEG service observer; false while another one holds it.
bool RegisterMHEGServiceObserver(DIRU_MHEGServiceObserver& observer);
// Clears the registration when the observer holds it.
void UnregisterMHEGServiceObserver(DIRU_MHEGServiceObserver& observer);
// The registered observer, or null.
DIRU_MHEGServiceObserver* RegisteredMHEGServiceObserver();

#endif
