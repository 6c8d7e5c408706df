// HousekeepingSchedule: when the engine thread runs its housekeeping: after every 11 messages
// handled, or once the thread has waited idle for 1010 ms (the time of 101 of the 10 ms waits it
// was once built on) on its queues. Idle time counts across messages; a run it starts also starts
// the message count again.
#ifndef SLX_DSMCC_HOUSEKEEPINGSCHEDULE_H
#define SLX_DSMCC_HOUSEKEEPINGSCHEDULE_H

class HousekeepingSchedule {
public:
    enum { kMessages = 11, kIdleWaits = 101, kIdleWaitMs = 10, kIdleMs = kIdleWaits * kIdleWaitMs };

    // Each returns whether a housekeeping run starts now.
    bool messageHandled();
    // One idle wait of kIdleWaitMs.
    bool idleWait() { return idled(kIdleWaitMs); }
    // The thread waited ms idle.
    bool idled(unsigned ms);
    // How long the thread may wait idle before the next run is due.
    unsigned idleMsLeft() const { return kIdleMs - m_idleMs; }

private:
    unsigned m_messages = 0;
    unsigned m_idleMs = 0;  // below kIdleMs between calls
};

#endif
