// AnyTimerServices: one-shot timers whose expiry runs on the control task's thread, under the
// task mutex, for objects that live with the control task.
#ifndef IVRA_ANYTIMERSERVICES_H
#define IVRA_ANYTIMERSERVICES_H

class AnyTimeoutHandler;
class TimerServicesHandle;

class AnyTimerServices {
public:
    virtual ~AnyTimerServices() {}
    // Starts a one-shot timer of delayMs; when it fires, handler.timeout(id) runs on the task's
    // thread. The caller owns the handle (deleting it cancels the timer); null when the timer
    // cannot be started.
    virtual TimerServicesHandle* startTimer(AnyTimeoutHandler& handler, int id, int delayMs) = 0;
};

#endif
