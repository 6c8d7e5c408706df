// Something that runs queued commands one after another on its own thread.
#ifndef UTILITIES_ANYCOMMANDTHREAD_H
#define UTILITIES_ANYCOMMANDTHREAD_H

#include "utilities/AnyCommand.h"

class AnyCommandThread {
public:
    // Hands cmd over; true when it was queued to run. On false cmd has already been deleted.
    virtual bool enqueueCommand(AnyCommand* cmd) = 0;
    virtual ~AnyCommandThread() {}
};

#endif
