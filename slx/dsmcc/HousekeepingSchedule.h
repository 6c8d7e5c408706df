// HousekeepingSchedule: when the engine thread runs its housekeeping: after every 11 messages
// handled, or after 101 waits on the section queue that brought nothing. Idle waits count across
// messages; a run they start also starts the message count again.
#ifndef SLX_DSMCC_HOUSEKEEPINGSCHEDULE_H
#define SLX_DSMCC_HOUSEKEEPINGSCHEDULE_H

class HousekeepingSchedule {
public:
    enum { kMessages = 11, kIdleWaits = 101 };

    // Each returns whether a housekeeping run starts now.
    bool messageHandled();
    bool idleWait();

private:
    unsigned m_messages = 0;
    unsigned m_idleWaits = 0;
};

#endif
