// AnyServiceListUpdateListener: what a listener of ServiceListUpdatePublisher receives: a
// background update of the service list (the kind of update and the network type it concerns),
// on the control task's thread.
#ifndef IVRA_PUBLISHERS_ANYSERVICELISTUPDATELISTENER_H
#define IVRA_PUBLISHERS_ANYSERVICELISTUPDATELISTENER_H

#include "slx/core/TunerTypes.h"

// The kind of a background service-list update, as the control task passes it (0 and 3 while it
// handles background network scan results); its meaning lies with the listeners.
enum BackgroundServiceListUpdateType : int {};

class AnyServiceListUpdateListener {
public:
    virtual ~AnyServiceListUpdateListener() {}
    virtual void backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType) = 0;
};

#endif
