// DiruSectionAcquisition: requests the engine's section filters from the host with the three
// call-backs that lead each filter's sections into its AnyDiruSectionConsumer (the description's
// user data). The call-backs run on the host's section threads.
#ifndef SLX_DSMCC_DIRUSECTIONACQUISITION_H
#define SLX_DSMCC_DIRUSECTIONACQUISITION_H

#include "slx/dsmcc/DIRU_FilterDescription.h"

class AnyDiruHost;

class DiruSectionAcquisition {
public:
    // Fills in the call-backs, zeroes the reserved word and asks the host; the filter handle or
    // null. The description's user data must be an AnyDiruSectionConsumer.
    static void* requestSectionFilter(AnyDiruHost& host, int sourceId, DIRU_FilterDescription& description);

    static unsigned char* requestBufferCallback(void* consumer, unsigned size);
    static void dsmccSectionReadyCallback(void* unused, void* consumer, unsigned pid, unsigned char* buffer);
    static void releaseBufferCallback(void* consumer, unsigned char* buffer);
};

#endif
