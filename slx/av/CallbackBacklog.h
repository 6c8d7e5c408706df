// CallbackBacklog: the way an interface posts decoder call-backs to its monitor without ever
// losing the last one of a kind. A call-back that finds the monitor's queue full, or finds older
// call-backs already waiting here, is kept here, the newest of each kind (word 0 of the message)
// replacing an older one of the same kind. After each message it handles, the monitor's thread
// re-posts what waits, oldest first, so that a kept call-back arrives after the ones queued
// before it. A lost decoding-started call-back would leave the sound muted or the picture hidden.
//
// post() runs on the porting layer's threads and never waits for room in the queue; a small lock
// guards the kept messages and is held only around the non-blocking posts.
#ifndef SLX_AV_CALLBACKBACKLOG_H
#define SLX_AV_CALLBACKBACKLOG_H

#include "utilities/AnyCallbackMonitor.h"

#include <mutex>

class CallbackBacklog {
public:
    enum { MAX_KINDS = 16 };

    // kinds: the number of kinds kept (0 to kinds - 1), at most MAX_KINDS.
    CallbackBacklog(AnyCallbackMonitor& monitor, unsigned kinds);

    // Posts the message, or keeps it as described above. A message of another kind is posted when
    // there is room and otherwise dropped.
    void post(const ZIDAD_Message& message);
    // Re-posts the kept messages, oldest first, while the queue takes them.
    void flush();
    // Whether a message is kept (for tests).
    bool holdsMessages() const;

private:
    struct Slot {
        bool held;
        unsigned long order;
        ZIDAD_Message message;
    };

    bool anyHeld() const;
    void flushLocked();

    AnyCallbackMonitor& m_monitor;
    unsigned m_kinds;
    mutable std::mutex m_mutex;  // guards m_slots and m_order
    Slot m_slots[MAX_KINDS];
    unsigned long m_order;
};

#endif
