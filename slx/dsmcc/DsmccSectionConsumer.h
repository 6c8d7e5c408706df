// DsmccSectionConsumer: takes the sections of one processor's filters from the host's section
// threads and posts each, in its lent buffer, to the engine thread as a received-section message,
// without waiting. A section that claims more bytes (section_length + 3) than the buffer it was
// lent holds is dropped here, so no parser behind the queue reads past a buffer.
#ifndef SLX_DSMCC_DSMCCSECTIONCONSUMER_H
#define SLX_DSMCC_DSMCCSECTIONCONSUMER_H

#include "slx/dsmcc/AnyDiruSectionConsumer.h"
#include "utilities/os/zidad_os.h"

class AnyDsmccMessageQueue;
class AnyDsmccSectionProcessor;
class SectionBufferManager;

class DsmccSectionConsumer : public AnyDiruSectionConsumer {
public:
    // The record a section message carries: owned by the message until delivered or discarded.
    struct ReceivedSection {
        DsmccSectionConsumer* consumer;
        AnyDsmccSectionProcessor* processor;
        unsigned pid;
        unsigned char* buffer;
    };

    DsmccSectionConsumer(SectionBufferManager& buffers, AnyDsmccSectionProcessor* processor,
                         AnyDsmccMessageQueue& queue)
        : m_buffers(buffers), m_processor(processor), m_queue(queue) {}

    unsigned char* requestBuffer(unsigned size) override;
    void sectionReady(unsigned pid, unsigned char* buffer) override;
    void releaseBuffer(unsigned char* buffer) override;

    AnyDsmccSectionProcessor* processor() const { return m_processor; }

    // On the engine thread: a section message's processor processes the section, then the buffer
    // goes back and the record is deleted.
    static void deliver(const ZIDAD_Message& message);
    // A section message that is flushed unprocessed: the buffer goes back, the record is deleted.
    static void discard(const ZIDAD_Message& message);

private:
    DsmccSectionConsumer(const DsmccSectionConsumer&) = delete;
    DsmccSectionConsumer& operator=(const DsmccSectionConsumer&) = delete;

    SectionBufferManager& m_buffers;
    AnyDsmccSectionProcessor* m_processor;
    AnyDsmccMessageQueue& m_queue;
};

#endif
