// AnyCommandPublisher: the face of CommandPublisher that clients receive: registration of an
// AnyCommandListener.
#ifndef IVRA_PUBLISHERS_ANYCOMMANDPUBLISHER_H
#define IVRA_PUBLISHERS_ANYCOMMANDPUBLISHER_H

#include "utilities/UString.h"

class AnyCommandListener;

class AnyCommandPublisher {
public:
    virtual ~AnyCommandPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyCommandListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyCommandListener* listener) = 0;
    virtual void commandReceived(UString& command) = 0;
};

#endif
