// TuningUpdatePublisher: the services a scan step found on a tuner.
#ifndef IVRA_PUBLISHERS_TUNINGUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_TUNINGUPDATEPUBLISHER_H

#include "ivra/publishers/AnyTuningUpdatePublisher.h"
#include "ivra/publishers/AnyTuningUpdateListener.h"
#include "ivra/publishers/PublisherOf.h"

class TuningUpdatePublisher : public PublisherOf<AnyTuningUpdatePublisher, AnyTuningUpdateListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void tuningUpdated(int tuner, const ChannelServices& services);
};

#endif
