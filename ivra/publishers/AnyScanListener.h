// AnyScanListener: what a listener of ScanPublisher receives. Scan progress: a channel started
// and finished, the scan aborted, finished or failed. The interface lives beside the service list,
// whose application's view (IVRALegacyServiceList) is one of the listeners.
#ifndef IVRA_PUBLISHERS_ANYSCANLISTENER_H
#define IVRA_PUBLISHERS_ANYSCANLISTENER_H

#include "slx/servicelist/AnyScanListener.h"

#endif
