// AnyServiceNetworkTypeListener: told the delivery system of the service a supervisor now
// supervises. The time keeper listens to every supervisor; called under the publisher's lock.
#ifndef SLX_ANYSERVICENETWORKTYPELISTENER_H
#define SLX_ANYSERVICENETWORKTYPELISTENER_H

#include "slx/core/TunerTypes.h"

class AnyServiceNetworkTypeListener {
public:
    virtual ~AnyServiceNetworkTypeListener() {}
    virtual bool setNetworkType(NetworkType type) = 0;
};

#endif
