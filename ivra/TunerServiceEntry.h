// TunerServiceEntry: the control task's selection record of one tuner: requests posted and not
// yet acted on, the selection state, the decoder set presenting the tuner's service, the last
// status, the actual and requested service handles, and the MHEG availability flags.
#ifndef IVRA_TUNERSERVICEENTRY_H
#define IVRA_TUNERSERVICEENTRY_H

#include "ivra/publishers/PublishedTypes.h"

struct TunerServiceEntry {
    enum SelectionState { NONE = 0, ACTIVE = 1, DESELECTION_REQUESTED = 2 };
    // The decoder set of a tuner whose service is not presented.
    static constexpr DecoderSet NO_DECODER_SET = static_cast<DecoderSet>(2);

    int pendingRequests = 0;
    int selectionState = NONE;
    DecoderSet decoderSet = NO_DECODER_SET;
    int lastStatus = 0;
    int actualServiceHandle = -1;
    int requestedServiceHandle = -1;
    bool mhegAvailable = false;
    bool mhegAvailabilityReported = false;
    bool mhegAvailabilityPublished = false;
};

#endif
