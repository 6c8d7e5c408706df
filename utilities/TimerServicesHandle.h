// TimerServicesHandle: a timer started through the control task's timer services, owned by the
// caller. Deleting it cancels the timer.
#ifndef UTILITIES_TIMERSERVICESHANDLE_H
#define UTILITIES_TIMERSERVICESHANDLE_H

class TimerServicesHandle {
public:
    virtual ~TimerServicesHandle() {}
    // Cancels the running timer, if any, and starts it again with its delay and id; true when a
    // timer runs afterwards.
    virtual bool restart() = 0;
};

#endif
