// AnyEITTimerManager: the EIT cache's eight one-shot timers (ids 0 to 7: 0 the trim strategy,
// 1 the window keeper, 2 to 6 the tune strategy). A handler's timeout runs on the cache thread
// with the cache mutex held.
#ifndef SLX_ANYEITTIMERMANAGER_H
#define SLX_ANYEITTIMERMANAGER_H

#include "slx/guide/AnyEITTimeoutHandler.h"

class AnyEITTimerManager {
public:
    enum { TRIM_TIMER = 0, WINDOW_TIMER = 1, TIMERS = 8 };
    // Restarts the id's timer; false for an id outside 0 to 7 or when no timer could be started.
    virtual bool setTimer(AnyEITTimeoutHandler* handler, int id, int delayMs) = 0;
    virtual void cancelTimer(int id) = 0;
    virtual ~AnyEITTimerManager() {}
};

#endif
