// A fired timer carrying the handler to call on the owner's thread (message number 27), so that
// the timer thread only posts and the handler's work runs where its owner runs.
#ifndef UTILITIES_TIMEOUTWITHHANDLERMESSAGE_H
#define UTILITIES_TIMEOUTWITHHANDLERMESSAGE_H

#include "utilities/AnyTimeoutHandler.h"
#include "utilities/TimeoutMessage.h"

class TimeoutWithHandlerMessage : public TimeoutMessage {
public:
    static constexpr int MessageType = 27;

    // handler may be null; the message does not own it.
    TimeoutWithHandlerMessage(int id, AnyTimeoutHandler* handler)
        : TimeoutMessage(id), m_handler(handler) {}
    int type() const override { return MessageType; }

    // Calls the handler's timeout(id) on the calling thread; does nothing without a handler.
    void handle();
    AnyTimeoutHandler* handler() const { return m_handler; }

private:
    AnyTimeoutHandler* m_handler;
};

#endif
