// RFScanParameters: the frequency range of a range search (kHz), the network type it scans and
// whether it walks the frequency search's steps instead of channels; and, for a scan requested
// from them alone, the scan's flags and the symbol rates to try (none: the network's own).
#ifndef SLX_RFSCANPARAMETERS_H
#define SLX_RFSCANPARAMETERS_H

#include "slx/core/TunerTypes.h"
#include "utilities/BasicArrays.h"

struct RFScanParameters {
    int startFrequency = 0;
    int endFrequency = 0;
    NetworkType networkType = NETWORK_NONE;
    bool frequencySearch = false;
    bool fullScan = false;
    bool networkScan = false;
    bool multipleNetworks = false;
    bool usePredefinedFrequencyList = false;
    ArrayOfInt symbolRates;
};

#endif
