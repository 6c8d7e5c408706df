/*
 * Hands PMT changes from the host's thread to the engine thread as queue messages whose three
 * words hold the message type, a payload and the processor to call. A queued update is owned by
 * its message, so it has to end in deliver or discard, or the copied section leaks. A removal
 * carries its program number in the word itself and owns nothing.
 */
#include "slx/dsmcc/DsmccPmtChangeClient.h"

#include "slx/dsmcc/AnyDsmccMessageQueue.h"
#include "slx/dsmcc/AnyDsmccPmtProcessor.h"
#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/DsmccPmtUpdate.h"

#include <new>

void DsmccPmtChangeClient::pmtUpdate(int programNumber, const unsigned char* pmt, unsigned length,
                                     int numberOfPmtsInPat) {
    DsmccPmtUpdate* update = new (std::nothrow) DsmccPmtUpdate(programNumber, numberOfPmtsInPat);
    if (!update) return;
    if (!update->initialise(pmt, length)) {
        delete update;
        return;
    }
    ZIDAD_Message message;
    message.word[0] = kDsmccPmtUpdate;
    message.word[1] = reinterpret_cast<uintptr_t>(update);
    message.word[2] = reinterpret_cast<uintptr_t>(&m_processor);
    // The message owns the update only once sendMessage succeeds; after a failure nobody else
    // would delete it.
    if (!m_queue.sendMessage(message, 0)) delete update;
}

void DsmccPmtChangeClient::pmtRemoved(int programNumber) {
    ZIDAD_Message message;
    message.word[0] = kDsmccPmtRemoved;
    // Going through unsigned keeps a negative number from being sign-extended into a wider word;
    // deliver undoes the casts in reverse.
    message.word[1] = static_cast<uintptr_t>(static_cast<unsigned>(programNumber));
    message.word[2] = reinterpret_cast<uintptr_t>(&m_processor);
    m_queue.sendMessage(message, 0);
}

void DsmccPmtChangeClient::deliver(const ZIDAD_Message& message) {
    AnyDsmccPmtProcessor* processor = reinterpret_cast<AnyDsmccPmtProcessor*>(message.word[2]);
    if (message.word[0] == kDsmccPmtUpdate) {
        DsmccPmtUpdate* update = reinterpret_cast<DsmccPmtUpdate*>(message.word[1]);
        if (update && processor)
            processor->processPmt(update->programNumber(), update->takePmtDataOwnership(), update->numberOfPmtsInPat());
        // Deleted even when there is no processor; by then the section bytes may have moved out to
        // the processor.
        delete update;
    } else if (message.word[0] == kDsmccPmtRemoved && processor) {
        processor->processPmtRemoved(static_cast<int>(static_cast<unsigned>(message.word[1])));
    }
}

void DsmccPmtChangeClient::discard(const ZIDAD_Message& message) {
    if (message.word[0] == kDsmccPmtUpdate) delete reinterpret_cast<DsmccPmtUpdate*>(message.word[1]);
}
