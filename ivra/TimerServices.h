// TimerServices: one timer of the control task's timer services. The service timer calls
// timeout() on the timer thread, which only posts a TimeoutWithHandlerMessage carrying the
// caller's handler to the task queue (without waiting); the task thread then calls the handler
// under the task mutex.
#ifndef IVRA_TIMERSERVICES_H
#define IVRA_TIMERSERVICES_H

#include "utilities/TimerServicesHandle.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/TimerHandle.h"

class MessageQueue;

class TimerServices : public AnyTimeoutHandler, public TimerServicesHandle {
public:
    TimerServices(MessageQueue& taskQueue, AnyTimeoutHandler& handler)
        : m_queue(&taskQueue), m_handler(&handler), m_timer(nullptr), m_delayMs(0), m_id(-1) {}
    // Cancels the timer.
    ~TimerServices() override;

    // Starts the one-shot timer and records its delay and id; false when it cannot start.
    bool start(int id, int delayMs);
    bool restart() override;
    // The timer thread: posts the expiry to the task queue; dropped when the queue is full.
    void timeout(int id) override;

private:
    TimerServices(const TimerServices&) = delete;
    TimerServices& operator=(const TimerServices&) = delete;

    void cancel();

    MessageQueue* m_queue;
    AnyTimeoutHandler* m_handler;
    Solvane::TimerHandle* m_timer;
    int m_delayMs;
    int m_id;
};

#endif
