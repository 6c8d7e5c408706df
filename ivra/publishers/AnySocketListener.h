// AnySocketListener: what a listener of SocketPublisher receives. Texts and protocol changes
// received by the network remote socket manager, with the port they came on.
#ifndef IVRA_PUBLISHERS_ANYSOCKETLISTENER_H
#define IVRA_PUBLISHERS_ANYSOCKETLISTENER_H

#include "utilities/UString.h"

class AnySocketListener {
public:
    virtual ~AnySocketListener() {}
    virtual void socketMessage(unsigned int port, const UString& text) = 0;
};

#endif
