// ReportError: the engine's error report hook. The host's error events (1 module storage not
// allocated, 2 queue stayed full, 4 IOR rejected, 5 association tag without PID, 9 cache made
// room) are traced here and not forwarded; the last one is kept for diagnostics.
#ifndef SLX_DSMCC_REPORTERROR_H
#define SLX_DSMCC_REPORTERROR_H

class ReportError {
public:
    static void reportErrorToDiru(int errorEvent, unsigned detail);
    // How many times the event has been reported since the process started.
    static unsigned count(int errorEvent);
};

#endif
