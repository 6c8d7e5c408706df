// DsmccMessageQueue: the DSM-CC engine's bounded queue. A section message is tried once (a lost
// section comes round again with the carousel); any other message up to 20 times, 1 ms apart,
// and a message that still finds no room is reported as error event 2 and dropped by its sender.
// Each message queued raises the receiver's wake signal, when it gave one.
#ifndef SLX_DSMCC_DSMCCMESSAGEQUEUE_H
#define SLX_DSMCC_DSMCCMESSAGEQUEUE_H

#include "slx/dsmcc/AnyDsmccMessageQueue.h"
#include "utilities/WakeSignal.h"
#include "utilities/ZidadMessageQueue.h"

#include <atomic>

class DsmccMessageQueue : public AnyDsmccMessageQueue {
public:
    enum { kAttempts = 20 };

    // wake, when given, must outlive the queue.
    bool initialise(int capacity, WakeSignal* wake = nullptr) {
        m_wake = wake;
        return m_queue.initialise(capacity);
    }

    bool sendMessage(const ZIDAD_Message& message, int timeoutMs) override;
    bool receiveMessage(ZIDAD_Message& message, int timeoutMs) override;
    // Test hook: every send fails at once, as after the last attempt on a full queue.
    void refuseAllForTest(bool refuse) { m_refuseAll = refuse; }
    // How many messages were queued since the start.
    unsigned queuedCount() const { return m_queuedCount.load(); }

private:
    bool queued(bool sent);

    ZidadMessageQueue m_queue;
    WakeSignal* m_wake = nullptr;
    std::atomic<bool> m_refuseAll{false};
    std::atomic<unsigned> m_queuedCount{0};
};

#endif
