// AnyNetworkChangeControl: what the network change adapter needs of the control task: its
// periodic timers (their time-outs run on the task thread), the viewer's event languages for the
// choice among message texts, and the current service (whose present event tells whether a
// change falls into the programme being watched).
#ifndef SLX_SCAN_ANYNETWORKCHANGECONTROL_H
#define SLX_SCAN_ANYNETWORKCHANGECONTROL_H

#include "slx/acquisition/ArrayOfLanguageCode.h"

class AnyTimeoutHandler;
class TimerServicesHandle;

class AnyNetworkChangeControl {
public:
    virtual ~AnyNetworkChangeControl() {}
    // A timer of periodMs whose time-out calls handler.timeout(id); the caller owns the handle.
    // Null when none can be had.
    virtual TimerServicesHandle* startTimer(AnyTimeoutHandler& handler, int id, int periodMs) = 0;
    virtual ArrayOfLanguageCode getEventLanguages() const = 0;
    virtual int getCurrentService() const = 0;
};

#endif
