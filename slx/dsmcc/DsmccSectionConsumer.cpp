/*
 * Passes filled section buffers from the host's threads to the engine thread, each wrapped in a
 * record that the queue message points to. Whichever path a buffer takes, it returns to the pool
 * once: here when it cannot be queued, otherwise in deliver or discard. The record names its
 * consumer, so the consumer has to outlive its queued messages.
 */
#include "slx/dsmcc/DsmccSectionConsumer.h"

#include "slx/dsmcc/AnyDsmccMessageQueue.h"
#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("dsmccSectionConsumer", false);

unsigned char* DsmccSectionConsumer::requestBuffer(unsigned size) { return m_buffers.requestBuffer(size); }

void DsmccSectionConsumer::sectionReady(unsigned pid, unsigned char* buffer) {
    if (!buffer) return;
    // Every buffer of the pool holds kBufferSize bytes; a section longer than that would make the
    // parsers behind the queue read past the block.
    unsigned length = (((buffer[1] & 0x0Fu) << 8) | buffer[2]) + 3;
    if (length > SectionBufferManager::kBufferSize) {
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("PID 0x%x: section of %u bytes in a buffer of %u dropped\n", pid, length,
                                  unsigned(SectionBufferManager::kBufferSize)));
        m_buffers.returnBuffer(buffer);
        return;
    }
    // The record carries this because deliver and discard are static and need the consumer whose
    // pool lent the buffer.
    ReceivedSection* record = new (std::nothrow) ReceivedSection{this, m_processor, pid, buffer};
    if (!record) {
        m_buffers.returnBuffer(buffer);
        return;
    }
    ZIDAD_Message message;
    message.word[0] = kDsmccSectionArrived;
    message.word[1] = reinterpret_cast<uintptr_t>(record);
    message.word[2] = 0;
    if (!m_queue.sendMessage(message, 0)) {
        // The message was not taken, so both the record and the buffer still belong to this
        // method.
        delete record;
        m_buffers.returnBuffer(buffer);
    }
}

void DsmccSectionConsumer::releaseBuffer(unsigned char* buffer) { m_buffers.returnBuffer(buffer); }

void DsmccSectionConsumer::deliver(const ZIDAD_Message& message) {
    ReceivedSection* record = reinterpret_cast<ReceivedSection*>(message.word[1]);
    if (!record) return;
    // The buffer is lent for this call only; a processor that needs the bytes later has to copy
    // them. Without a processor the section is just released.
    if (record->processor) record->processor->processSection(record->buffer, record->pid);
    record->consumer->releaseBuffer(record->buffer);
    delete record;
}

void DsmccSectionConsumer::discard(const ZIDAD_Message& message) {
    ReceivedSection* record = reinterpret_cast<ReceivedSection*>(message.word[1]);
    if (!record) return;
    record->consumer->releaseBuffer(record->buffer);
    delete record;
}
