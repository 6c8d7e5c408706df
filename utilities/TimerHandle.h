// Handle-based timers for objects, in two identical layers: Solvane (middleware) and quolt
// (utilities). setTimer arms a service timer that calls the handler's timeout(id) on the timer
// thread; the handler normally only posts a TimeoutMessage or TimeoutWithHandlerMessage to its
// owner's queue, so that the owner's work runs on the owner's thread.
//
// Every handle that setTimer returned is cancelled exactly once by its owner with cancelTimer,
// also after a one-shot timer has fired.
#ifndef UTILITIES_TIMERHANDLE_H
#define UTILITIES_TIMERHANDLE_H

#include "utilities/AnyTimeoutHandler.h"

#include <atomic>

namespace quolt {
namespace timer_layer {

// What both layers keep per handle. serviceId is 0 once the handle no longer refers to a service
// timer (a one-shot timer detaches its handle when it fires).
struct TimerHandleRecord {
    std::atomic<unsigned> serviceId;
    int id;
    AnyTimeoutHandler* handler;
    bool periodic;

    TimerHandleRecord(int callerId, AnyTimeoutHandler* timeoutHandler, bool isPeriodic)
        : serviceId(0), id(callerId), handler(timeoutHandler), periodic(isPeriodic) {}
};

// The one implementation behind both layers.
bool arm(TimerHandleRecord* handle, int delayMs);
void release(TimerHandleRecord* handle);
void timeoutHandler(void* handle);
void sleep(int ms);

}  // namespace timer_layer

struct TimerHandle : timer_layer::TimerHandleRecord {
    using TimerHandleRecord::TimerHandleRecord;
};

// Arms a timer that calls handler.timeout(id) after delayMs, and again every delayMs when
// periodic. Null when no timer could be created or the delay is refused (negative, above
// 90,000,000 ms, or 0 for a periodic timer).
TimerHandle* setTimer(AnyTimeoutHandler& handler, int delayMs, int id, bool periodic);
// Stops the handle's timer if it still has one and frees the handle. Null does nothing.
void cancelTimer(TimerHandle* handle);
// The service call-back behind every handle (runs on "Timers_task").
void timeoutHandler(void* handle);
// Sleeps the calling thread for ms milliseconds.
void sleep(int ms);

}  // namespace quolt

namespace Solvane {

struct TimerHandle : quolt::timer_layer::TimerHandleRecord {
    using TimerHandleRecord::TimerHandleRecord;
};

TimerHandle* setTimer(AnyTimeoutHandler& handler, int delayMs, int id, bool periodic);
void cancelTimer(TimerHandle* handle);
void timeoutHandler(void* handle);
void sleep(int ms);

}  // namespace Solvane

#endif
