// AnyZazIPEventListener: told the porting layer's IP record of an interface after each change, on
// the porting layer's thread; it should only copy and post.
#ifndef NETWORK_ANYZAZIPEVENTLISTENER_H
#define NETWORK_ANYZAZIPEVENTLISTENER_H

#include "porting/system/zaz_ip.h"

class AnyZazIPEventListener {
public:
    virtual void ipEventHandler(const ZAZ_IPParams& params) = 0;
    virtual ~AnyZazIPEventListener() {}
};

#endif
