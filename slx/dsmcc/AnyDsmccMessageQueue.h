// AnyDsmccMessageQueue: the DSM-CC engine's message queue as its posters see it. A message belongs
// to the queue once sendMessage returned true, and to the receiver after receiveMessage.
#ifndef SLX_DSMCC_ANYDSMCCMESSAGEQUEUE_H
#define SLX_DSMCC_ANYDSMCCMESSAGEQUEUE_H

#include "utilities/os/zidad_os.h"

class AnyDsmccMessageQueue {
public:
    virtual bool sendMessage(const ZIDAD_Message& message, int timeoutMs) = 0;
    virtual bool receiveMessage(ZIDAD_Message& message, int timeoutMs) = 0;
    virtual ~AnyDsmccMessageQueue() {}
};

#endif
