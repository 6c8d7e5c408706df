// AnyTuningUpdateListener: what a listener of TuningUpdatePublisher receives. The services a scan
// step found on a tuner.
#ifndef IVRA_PUBLISHERS_ANYTUNINGUPDATELISTENER_H
#define IVRA_PUBLISHERS_ANYTUNINGUPDATELISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyTuningUpdateListener {
public:
    virtual ~AnyTuningUpdateListener() {}
    virtual void tuningUpdated(int tuner, const ChannelServices& services) = 0;
};

#endif
