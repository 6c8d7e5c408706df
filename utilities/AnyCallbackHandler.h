// A middleware object that reacts to porting-layer events on a CallbackMonitor's thread. The
// event message carries the handler itself in word 1; words 0 and 2 are the handler's own.
#ifndef UTILITIES_ANYCALLBACKHANDLER_H
#define UTILITIES_ANYCALLBACKHANDLER_H

#include "utilities/os/zidad_os.h"

class AnyCallbackHandler {
public:
    // Handles one posted event; runs on the monitor's thread.
    virtual void handleCallback(const ZIDAD_Message& message) = 0;
    virtual ~AnyCallbackHandler() {}
};

#endif
