// RFScanParameters: the frequency range of a range search (kHz), the network type it scans and
// whether it walks the frequency search's steps instead of channels.
#ifndef SLX_RFSCANPARAMETERS_H
#define SLX_RFSCANPARAMETERS_H

#include "slx/core/TunerTypes.h"

struct RFScanParameters {
    int startFrequency = 0;
    int endFrequency = 0;
    NetworkType networkType = NETWORK_NONE;
    bool frequencySearch = false;
};

#endif
