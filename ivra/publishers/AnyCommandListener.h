// AnyCommandListener: what a listener of CommandPublisher receives. Command texts received for
// the application. The set-top root creates it and registers it with the control task.
#ifndef IVRA_PUBLISHERS_ANYCOMMANDLISTENER_H
#define IVRA_PUBLISHERS_ANYCOMMANDLISTENER_H

#include "utilities/UString.h"

class AnyCommandListener {
public:
    virtual ~AnyCommandListener() {}
    virtual void commandReceived(UString& command) = 0;
};

#endif
