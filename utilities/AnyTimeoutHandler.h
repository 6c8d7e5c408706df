// The time-out interface: the timer layer calls timeout(id) on the timer thread, and
// TimeoutWithHandlerMessage carries a handler to its owner's thread.
#ifndef UTILITIES_ANYTIMEOUTHANDLER_H
#define UTILITIES_ANYTIMEOUTHANDLER_H

class AnyTimeoutHandler {
public:
    virtual void timeout(int id) = 0;
    virtual ~AnyTimeoutHandler() {}
};

#endif
