// DsmccMessageQueue: the DSM-CC engine's bounded queue. A section message is tried once (a lost
// section comes round again with the carousel); any other message up to 20 times, 1 ms apart,
// and a message that still finds no room is reported as error event 2 and dropped by its sender.
#ifndef SLX_DSMCC_DSMCCMESSAGEQUEUE_H
#define SLX_DSMCC_DSMCCMESSAGEQUEUE_H

#include "slx/dsmcc/AnyDsmccMessageQueue.h"
#include "utilities/ZidadMessageQueue.h"

class DsmccMessageQueue : public AnyDsmccMessageQueue {
public:
    enum { kAttempts = 20 };

    bool initialise(int capacity) { return m_queue.initialise(capacity); }

    bool sendMessage(const ZIDAD_Message& message, int timeoutMs) override;
    bool receiveMessage(ZIDAD_Message& message, int timeoutMs) override;

private:
    ZidadMessageQueue m_queue;
};

#endif
