// The service-list rows of the MHEG host services as free functions, for code that has no host
// object at hand (the booking system looks services up by their DVB triple): they ask the host
// installed at start-up. Without a host every look-up fails.
#ifndef IVRA_DIRU_DIRUSERVICEINDEX_H
#define IVRA_DIRU_DIRUSERVICEINDEX_H

#include "slx/core/DIRU_DVBService.h"

class AnyDiruHost;

// Installs the host the functions ask (null: none). The host must outlive its installation.
void DIRU_SetServiceHost(AnyDiruHost* host);
// The installed host (null: none); the HbbTV layer's section filters and PMT call-backs use it.
AnyDiruHost* DIRU_InstalledHost();
// The DVB record of the service at a service-list index; false when the index is 0 or names none.
bool DIRU_SIGetDVBService(int serviceIndex, DIRU_DVBService* service);
// The service-list index of a DVB service on tuner 0 (each id -1 for any), the one the service list
// prefers; false and -1 when none, false and nothing written for a null pointer.
bool DIRU_SIGetDVBServiceIndex(const DIRU_DVBService* service, int* index);

#endif
