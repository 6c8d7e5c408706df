// DsmccPmtChangeClient: posts each PMT update (a copy) and removal of the host to the engine's
// queue for its PMT processor. Runs on the host's PMT thread.
#ifndef SLX_DSMCC_DSMCCPMTCHANGECLIENT_H
#define SLX_DSMCC_DSMCCPMTCHANGECLIENT_H

#include "slx/dsmcc/AnyDiruPmtChangeClient.h"
#include "utilities/os/zidad_os.h"

class AnyDsmccMessageQueue;
class AnyDsmccPmtProcessor;

class DsmccPmtChangeClient : public AnyDiruPmtChangeClient {
public:
    DsmccPmtChangeClient(AnyDsmccPmtProcessor& processor, AnyDsmccMessageQueue& queue)
        : m_processor(processor), m_queue(queue) {}

    void pmtUpdate(int programNumber, const unsigned char* pmt, unsigned length, int numberOfPmtsInPat) override;
    void pmtRemoved(int programNumber) override;

    // On the engine thread: message 0x10000021 or 0x10000071 reaches its processor; the update is
    // deleted.
    static void deliver(const ZIDAD_Message& message);
    // A PMT message flushed unprocessed: the update is deleted.
    static void discard(const ZIDAD_Message& message);

private:
    AnyDsmccPmtProcessor& m_processor;
    AnyDsmccMessageQueue& m_queue;
};

#endif
