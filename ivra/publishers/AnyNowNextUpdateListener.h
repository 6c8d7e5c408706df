// AnyNowNextUpdateListener: what a listener of NowNextUpdatePublisher receives. A change of the
// present or following event of a service, raised on the control task's thread from event update
// messages.
#ifndef IVRA_PUBLISHERS_ANYNOWNEXTUPDATELISTENER_H
#define IVRA_PUBLISHERS_ANYNOWNEXTUPDATELISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyNowNextUpdateListener {
public:
    virtual ~AnyNowNextUpdateListener() {}
    virtual void nowNextUpdated(int service, IVRAEventType type) = 0;
};

#endif
