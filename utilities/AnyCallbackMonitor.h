// A thread that turns porting-layer call-backs into calls on middleware objects: a call-back
// only posts a message, and the monitor's thread hands it to the handler named in word 1.
#ifndef UTILITIES_ANYCALLBACKMONITOR_H
#define UTILITIES_ANYCALLBACKMONITOR_H

#include "utilities/os/zidad_os.h"

class AnyCallbackMonitor {
public:
    // Starts the monitor's thread; true when it runs.
    virtual bool run() = 0;
    // Ends the monitor's thread and waits for its end.
    virtual void stop() = 0;
    // Posts one event without waiting; false when it could not be queued (it is then dropped).
    virtual bool signalCallback(const ZIDAD_Message& message) = 0;
    // Posts one event, waiting at most timeoutMs for room while the monitor's thread runs (at once
    // when no thread runs to make room); false when it could not be queued in that time.
    virtual bool signalCallbackWithin(const ZIDAD_Message& message, int timeoutMs) { return signalCallback(message); }
    // Whether the monitor's thread runs, so that waiting for room can end.
    virtual bool isRunning() const { return false; }
    virtual ~AnyCallbackMonitor() {}
};

#endif
